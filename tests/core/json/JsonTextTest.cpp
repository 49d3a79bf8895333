// Strings written by hand as JSON: byte for byte what the document library's compact dump writes.
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace zx::json {
namespace {

using namespace std::string_literals;

// Compares AppendString with nlohmann's own dump of the same text, so the expected bytes are
// computed at run time instead of being written out. Each case supplies a string, valid UTF-8 or
// not, and both results must match exactly. The leading "x" on both sides proves that existing
// output is kept and added to.
struct StringCase {
    const char* name;
    std::string text;
};

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, IsWrittenAsTheDocumentLibraryWritesIt) {
    std::string written = "x";
    AppendString(written, GetParam().text);
    // Compact form, with non-ASCII characters left as UTF-8. The replace handler matters: the
    // default one throws on invalid bytes, while this writes U+FFFD.
    std::string expected =
        "x" + nlohmann::json(GetParam().text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_EQ(written, expected);
}

// The s suffix keeps the text after the embedded NUL, and the split literal stops "b" from being
// read as a hex digit of \x7f. The final case holds two of the three bytes of U+2B50.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonString,
    ::testing::Values(StringCase{"Empty", ""}, StringCase{"PlainAscii", "Zorvex ~ 19:00!"},
                      StringCase{"WithDelete",
                                 "a\x7f"
                                 "b"},
                      StringCase{"WithSignsOfEveryLength", "\u00e9 \u2B50 \u23F0 \U0001F600 \U0010FFFF"},
                      StringCase{"WithQuoteAndBackslash", "say \"hi\" \\ bye"},
                      StringCase{"WithControlCharacters", "tab\tline\nnul\0end\x1f"s},
                      StringCase{"WithALoneContinuationByte", "a\x80z"},
                      StringCase{"WithAnOverlongForm", "\xc0\xaf"},
                      StringCase{"WithASurrogate", "\xed\xa0\x80"},
                      StringCase{"BeyondTheLastCodePoint", "\xf4\x90\x80\x80"},
                      StringCase{"CutShortAtTheEnd", "ok \xe2\xad"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::json
