// Locale-free decimal parsing and the shortest float text.
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zx {
namespace {

// Checks that text turns into a number only when the whole string is a plain decimal, and that
// floats turn into short text that reads back unchanged. Table rows pair an input with the
// expected number, or with no value for a refusal, and a single parameterized body compares them.
// The float checks look at exact spellings first, then at round trips.
struct ParseCase {
    const char* name;
    const char* text;
    std::optional<double> value;
};

class ParseDecimalTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ReadsOnlyAWholeDecimal) {
    std::optional<double> parsed = ParseDecimal(GetParam().text);
    // Fatal on a mismatch, so when the next step dereferences one optional the other also holds a
    // value.
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value());
    if (parsed) {
        // Exact equality is intended: the parser must reach the same double as the compiler does
        // for the literal.
        EXPECT_EQ(*parsed, *GetParam().value);
    }
}

// The refused rows include forms that strtod accepts: a leading blank, a plus sign and
// hexadecimal. The name becomes part of the test name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    testing::Values(ParseCase{"Plain", "1.5", 1.5}, ParseCase{"Negative", "-2", -2.0},
                    ParseCase{"Exponent", "2.5e-3", 0.0025}, ParseCase{"Empty", "", std::nullopt},
                    ParseCase{"LeadingBlank", " 1", std::nullopt},
                    ParseCase{"TrailingText", "1x", std::nullopt}, ParseCase{"PlusSign", "+1", std::nullopt},
                    ParseCase{"Hexadecimal", "0x10", std::nullopt},
                    ParseCase{"NegativeHexadecimal", "-0X1p3", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// These words parse successfully, so a caller that needs a finite number must check for that
// itself.
TEST(ParseDecimal, KeepsInfinityAndNanForTheCallerToJudge) {
    EXPECT_TRUE(std::isinf(*ParseDecimal("inf")));
    EXPECT_TRUE(std::isnan(*ParseDecimal("nan")));
}

TEST(ShortestText, WritesTheFewestDigitsThatReadBack) {
    // The digits are the shortest for a float. Widened to double, 0.1f would need
    // 0.10000000149011612.
    EXPECT_EQ(ShortestText(0.1f), "0.1");
    EXPECT_EQ(ShortestText(1.0f), "1");
    EXPECT_EQ(ShortestText(-2.5f), "-2.5");
    // The exponent is written with at least two digits.
    EXPECT_EQ(ShortestText(1e-7f), "1e-07");
}

TEST(ShortestText, EveryTextReadsBackAsTheSameFloat) {
    // A spread of magnitudes and awkward fractions, including the extremes of the type.
    for (float value : {0.3f, 1.0f / 3.0f, 123456.789f, 16777217.0f, std::numeric_limits<float>::min(),
                        std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -0.0f}) {
        std::string text = ShortestText(value);
        // Reads straight into a float, so no second rounding through double can hide or cause a
        // difference.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

}  // namespace
}  // namespace zx
