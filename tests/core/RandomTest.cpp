// The one random source: seeded runs repeat, integer draws never reach their upper bound, and real draws can
// land on both ends of their range.
#include "core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zx {
namespace {

// Draws of Range(0, 1) until `value` comes up; -1 when it did not within `most` draws.
int DrawsUntil(uint64_t seed, float value, int most) {
    Random::Seed(seed);
    for (int i = 0; i < most; ++i) {
        if (Random::Range(0.0f, 1.0f) == value) {
            return i;
        }
    }
    return -1;
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    auto draws = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Range(-2.0f, 3.0f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(RandomTest, IntegerDrawsCoverTheRangeWithoutItsUpperBound) {
    Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Random::Range(-2, 3));
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::Range(5, 1), 5);
}

// Both ends of a real range can be drawn; these seeds are known to draw them within the first draws, so a
// source whose steps stop short of the top (or start above the bottom) fails here.
TEST(RandomTest, RealDrawsReachBothEndsOfTheirRange) {
    EXPECT_GE(DrawsUntil(229, 1.0f, 20000), 0) << "1.0 is never drawn";
    EXPECT_GE(DrawsUntil(13, 0.0f, 100000), 0) << "0.0 is never drawn";
    Random::Seed(11);
    for (int i = 0; i < 10000; ++i) {
        float value = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(Random::Range(3.0f, 1.0f), 3.0f);
}

TEST(RandomTest, ValueIsADrawBetweenZeroAndOne) {
    Random::Seed(5);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace zx
