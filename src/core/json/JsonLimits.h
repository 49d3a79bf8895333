// Checks on JSON text from outside before it is parsed: the parser recurses once per nesting level.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

// False when arrays and objects nest deeper than maxDepth (strings are skipped correctly).
bool JsonNestingWithin(std::string_view text, int maxDepth);

// A JSON object of key to string; members of another type are left out with a log line. Nothing when the
// text is not such an object.
std::optional<std::map<std::string, std::string>> ParseStringMap(const std::string& text);

}  // namespace zx
