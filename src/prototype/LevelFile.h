// Reads a prototype level file: 13 lines of 15 integers ({a0,...,a14}), checked cell by cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "prototype/NodeMatrix.h"

namespace zx::LevelFile {

// The packaged file of level N, relative to the data root.
std::string PathOf(int level);

// The node matrix the text describes, or nullopt with the first fault ("line 3: ...") in `fault`.
std::optional<NodeMatrix> Parse(std::string_view text, std::string& fault);

// Faults of a well-formed matrix that no map can be built from or played to an end: unknown object kinds,
// roads to the node itself or to a node not in play, no player or more than one, no big boss, a road over a
// third node. Empty when the map is sound.
std::string Check(const NodeMatrix& matrix);

}  // namespace zx::LevelFile
