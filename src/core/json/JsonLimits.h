// Remote bodies of key to string, read with caps as they are parsed (data files go through JsonReader).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace zx {

// Bounds of ParseStringMap: a remote body is at most 1 MB, but a few hundred members are all we ever read.
inline constexpr size_t kMaxStringMapMembers = 512;
inline constexpr int kMaxStringMapDepth = 16;

// A JSON object of key to string; members of another type are left out with one log line. Nothing when the
// text is not such an object, nests deeper than kMaxStringMapDepth or has more than kMaxStringMapMembers
// members (logged).
std::optional<std::map<std::string, std::string>> ParseStringMap(const std::string& text);

}  // namespace zx
