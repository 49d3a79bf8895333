/*
 * Splits one received line at its first colon into a name and a trimmed value, and looks values up
 * in a list of such pairs. Names keep the case they arrived with; case is folded only while two
 * names are compared, and only for ASCII letters, so the locale plays no part.
 */
#include "platform/net/HttpHeaders.h"

namespace zx::HttpHeaders {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Visible ASCII without the separators HTTP forbids in a field name.
bool IsTokenChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, the second test catches them.
    if (c <= ' ' || c >= 127) {
        return false;
    }
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Field> ParseLine(std::string_view line) {
    // Later colons belong to the value: "Host: a:80" gives "a:80".
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const std::string_view name = line.substr(0, colon);
    for (char c : name) {
        if (!IsTokenChar(c)) {
            return std::nullopt;
        }
    }
    std::string_view value = line.substr(colon + 1);
    // A value made of blanks alone shrinks to an empty one, and the field is still returned.
    while (!value.empty() && IsBlank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && IsBlank(value.back())) {
        value.remove_suffix(1);
    }
    return Field{std::string(name), std::string(value)};
}

std::optional<std::string> Find(const std::vector<Field>& fields, std::string_view name) {
    for (const auto& [fieldName, value] : fields) {
        if (SameName(fieldName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace zx::HttpHeaders
