// Decimal numbers in text without the locale: whole-text parsing, and the shortest text of a float that
// reads back as the same float. Built on the C library's conversions, which every toolchain we target has
// exact, where the C++ library's floating-point from_chars/to_chars is missing from some.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zx {

// The whole text as a decimal number ("1.5", "-2e3", "inf", "nan"); nothing for an empty text, leading
// blanks or sign '+', hexadecimal forms, or anything left over.
std::optional<double> ParseDecimal(std::string_view text);

// The shortest decimal text that reads back as exactly `value`, so 0.1f is "0.1".
std::string ShortestText(float value);

}  // namespace zx
