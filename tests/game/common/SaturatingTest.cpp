// Saturating sums: the game's 32-bit numbers stop at the limits of int instead of wrapping round.
#include <gtest/gtest.h>

#include <limits>

#include "game/common/Saturating.h"

namespace zx {
namespace {

// Adds pairs of numbers at and around the limits of int and expects the sum to be clamped to the
// nearer limit. Sums that fit, even exactly, must come back unchanged.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct SumCase {
    const char* name;
    // Held in 64 bits, so the rows do not add anything themselves and the sum is left to
    // SaturatingAdd.
    int64_t a, b;
    int sum;
};

class SaturatingAddTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SaturatingAddTest, StopsAtTheLimits) {
    EXPECT_EQ(SaturatingAdd(GetParam().a, GetParam().b), GetParam().sum);
}

// kMax - 3 plus 4 is one past the top and stops at 2147483647, while kMin + kMax fits and gives
// -1.
INSTANTIATE_TEST_SUITE_P(Cases, SaturatingAddTest,
                         ::testing::Values(SumCase{"WithinRange", 40, -2, 38},
                                           SumCase{"ExactlyTheTop", kMax - 3, 3, kMax},
                                           SumCase{"PastTheTop", kMax - 3, 4, kMax},
                                           SumCase{"BothAtTheTop", kMax, kMax, kMax},
                                           SumCase{"ExactlyTheBottom", kMin + 1, -1, kMin},
                                           SumCase{"PastTheBottom", kMin, -1, kMin},
                                           SumCase{"OppositeLimitsMeet", kMin, kMax, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
