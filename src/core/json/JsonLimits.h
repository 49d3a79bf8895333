// Checks on JSON text from outside before it is parsed: the parser recurses once per nesting level.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

// False when arrays and objects nest deeper than maxDepth (strings are skipped correctly).
bool JsonNestingWithin(std::string_view text, int maxDepth);

// Bounds of ParseStringMap: a remote body is at most 1 MB, but a few hundred members are all we ever read.
inline constexpr size_t kMaxStringMapMembers = 512;
inline constexpr int kMaxStringMapDepth = 16;

// A JSON object of key to string; members of another type are left out with one log line. Nothing when the
// text is not such an object, nests deeper than kMaxStringMapDepth or has more than kMaxStringMapMembers
// members (logged).
std::optional<std::map<std::string, std::string>> ParseStringMap(const std::string& text);

}  // namespace zx
