// Proves the line-drawing prototype's levels: each file loads with the prototype's reader, its roads keep
// clear of other nodes, and some walk wins.
#pragma once

#include <string>
#include <vector>

#include "prototype/MapSolver.h"

namespace zx::levelcheck {

struct PrototypeResult {
    int number = 0;
    std::string file;  // relative to the data folder
    bool ok = false;
    std::string fault;
    MapSolution solution;

    std::string Line() const;
};

// Levels 1 to `count` under dataDir/prototype.
std::vector<PrototypeResult> CheckPrototypeLevels(const std::string& dataDir, int count);

}  // namespace zx::levelcheck
