// The two readers of skeleton text behind SkeletonData::FromJson: the document reader, which decides what a
// file means and names its first fault, and a one-pass reader for the well-formed files we ship.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Skeleton.h"

namespace zx::skeleton {

// Parses the whole document and reads it through JsonReader; nullopt with the fault ("bones[2].name: ...")
// when the text is not a valid skeleton.
std::optional<SkeletonData> ReadDocument(const std::string& text, std::string& fault);

// Reads the text in one pass straight into SkeletonData, building no document. It takes only what it can
// read exactly as ReadDocument would (plain names without escapes, no repeated keys, bones before slots
// before animations) and returns nullopt for anything else, every fault included, so that ReadDocument
// reads that text and names the fault.
std::optional<SkeletonData> ReadDirect(std::string_view text);

}  // namespace zx::skeleton
