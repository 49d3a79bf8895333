// HTTP response header fields: one received line split into name and value, and lookup by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zx::HttpHeaders {

using Field = std::pair<std::string, std::string>;

// "Name: value\r\n" gives the name and the value without the blanks around it. Nothing for the blank line
// that ends the fields, for a line without a colon or with an empty name, and for a name that is not a
// token (blanks or control characters in it).
std::optional<Field> ParseLine(std::string_view line);
// The first field whose name matches, ignoring ASCII case.
std::optional<std::string> Find(const std::vector<Field>& fields, std::string_view name);

}  // namespace zx::HttpHeaders
