// UTF-8 as the outside world must get it: checked, and repaired where a text from elsewhere is not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zx::Utf8 {

// The length of the well-formed sequence at text[at] (shortest form, no surrogates, at most U+10FFFF), or 0.
size_t SequenceLength(std::string_view text, size_t at);
bool IsValid(std::string_view text);
// The text with every byte that starts no well-formed sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);

}  // namespace zx::Utf8
