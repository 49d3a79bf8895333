/*
 * Converts between decimal text and numbers through the C library, adding stricter input checks on
 * parsing and a search for the shortest output on formatting.
 */
#include "core/NumberText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace zx {

std::optional<double> ParseDecimal(std::string_view text) {
    // strtod itself would skip leading blanks and accept a plus sign.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') {
        return std::nullopt;
    }
    size_t digitsAt = text.front() == '-' ? 1 : 0;
    // Setting bit 0x20 folds 'X' to 'x', so "0x1F" and "-0X1" are both refused.
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] | 0x20) == 'x') {
        return std::nullopt;
    }
    std::string whole(text);
    char* end = nullptr;
    double value = std::strtod(whole.c_str(), &end);
    if (end != whole.c_str() + whole.size()) {
        return std::nullopt;
    }
    return value;
}

std::string ShortestText(float value) {
    // Nine significant digits always read back as the same float; fewer often do.
    char buffer[32];
    // 0.1f stops at one digit. NaN equals nothing, so it runs through all nine passes and keeps
    // the last text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

}  // namespace zx
