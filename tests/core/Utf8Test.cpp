// UTF-8 checked and repaired: well-formed text kept byte for byte, each stray byte one U+FFFD.
#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

struct Utf8Case {
    // GoogleTest builds the test's name from this, so it must be unique within the suite and free
    // of spaces and punctuation.
    const char* name;
    std::string text;
    std::string repaired;
};

class Utf8Repair : public ::testing::TestWithParam<Utf8Case> {};

// A row whose two strings are equal also states that the text is valid, and a row where they
// differ states that it is not, so no separate flag is needed.
TEST_P(Utf8Repair, KeepsWellFormedTextAndReplacesEachStrayByte) {
    EXPECT_EQ(Utf8::Repaired(GetParam().text), GetParam().repaired);
    EXPECT_EQ(Utf8::IsValid(GetParam().text), GetParam().text == GetParam().repaired);
}

const std::string kReplacement = "\xEF\xBF\xBD";

// The replacement count follows bytes, not characters: E2 AD lacks its third byte and gives two
// replacements, and the surrogate ED A0 80 gives three. The NUL row passes a length because a
// plain literal would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Repair,
    ::testing::Values(Utf8Case{"Ascii", "Zorvex", "Zorvex"},
                      Utf8Case{"StarsAndClocks", "\u2B50 A \u23F0", "\u2B50 A \u23F0"},
                      Utf8Case{"Latin1Byte", "Caf\xE9!", "Caf" + kReplacement + "!"},
                      Utf8Case{"CutSequenceAtTheEnd", "a\xE2\xAD", "a" + kReplacement + kReplacement},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", kReplacement + kReplacement},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                      Utf8Case{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80",
                               kReplacement + kReplacement + kReplacement + kReplacement},
                      Utf8Case{"NulIsACharacter", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
