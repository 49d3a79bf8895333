// The trigger broad phase: the same pairs, in the same order, as comparing every pair of boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/TriggerPairs.h"

namespace zx {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

TriggerBox Box(float x, float y, float half, bool trigger = true, int world = 0) {
    return {{x - half, y - half}, {x + half, y + half}, world, trigger};
}

Pairs EveryPair(const std::vector<TriggerBox>& boxes) {
    Pairs pairs;
    for (int i = 0; i < int(boxes.size()); ++i) {
        for (int j = i + 1; j < int(boxes.size()); ++j) {
            const TriggerBox &a = boxes[i], &b = boxes[j];
            if (a.world == b.world && (a.trigger || b.trigger) && a.min.x <= b.max.x && b.min.x <= a.max.x &&
                a.min.y <= b.max.y && b.min.y <= a.max.y) {
                pairs.emplace_back(i, j);
            }
        }
    }
    return pairs;
}

struct PairCase {
    const char* name;
    std::vector<TriggerBox> boxes;
    Pairs expected;
};

class TriggerPairsTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairsTest, FindsExactlyTheOverlappingPairs) {
    EXPECT_EQ(OverlappingTriggerPairs(GetParam().boxes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TriggerPairsTest,
    ::testing::Values(
        PairCase{"NoBoxes", {}, {}},
        PairCase{"OverlappingTriggers", {Box(0, 0, 1), Box(1.5f, 0, 1)}, {{0, 1}}},
        PairCase{"EdgesThatJustTouch", {Box(0, 0, 1), Box(2, 2, 1)}, {{0, 1}}},
        PairCase{"SeparatedOnXOnly", {Box(0, 0, 1), Box(2.01f, 0, 1)}, {}},
        // Close on x, apart on y: the sweep sees them together but must still test y.
        PairCase{"SeparatedOnYOnly", {Box(0, 0, 1), Box(0.5f, 3, 1)}, {}},
        PairCase{"TwoSolidBoxesNeverPair", {Box(0, 0, 1, false), Box(0.5f, 0, 1, false)}, {}},
        PairCase{"OneTriggerIsEnough", {Box(0, 0, 1, false), Box(0.5f, 0, 1, true)}, {{0, 1}}},
        PairCase{"WorldsNeverMeet", {Box(0, 0, 1, true, 0), Box(0, 0, 1, true, 1)}, {}},
        // Listed right to left: pairs still come as (lower index, higher index) in index order.
        PairCase{"OrderFollowsTheListNotThePositions",
                 {Box(9, 0, 1), Box(4, 0, 5), Box(0, 0, 1)},
                 {{0, 1}, {1, 2}}},
        // A wide box stays open while narrow ones pass under it.
        PairCase{"AWideBoxMeetsEveryBoxItSpans",
                 {Box(0, 0, 10), Box(-8, 0, 0.5f), Box(0, 0, 0.5f), Box(8, 0, 0.5f), Box(20, 0, 0.5f)},
                 {{0, 1}, {0, 2}, {0, 3}}},
        // Far taller than the others: compared with every box rather than entered in strips.
        PairCase{"ATallBoxMeetsEveryBoxItSpans",
                 {Box(0, -8, 0.5f),
                  {{-1, -50}, {1, 50}},
                  Box(0, 8, 0.5f),
                  Box(5, 0, 0.5f),
                  {{0.5f, -60}, {0.6f, 60}, 0, true}},
                 {{0, 1}, {0, 4}, {1, 2}, {1, 4}, {2, 4}}},
        // Boxes spanning a few strips are found once, not once a strip.
        PairCase{"BoxesSharingSeveralStripsPairOnce",
                 {Box(0, 0, 0.5f), Box(0.2f, 0, 0.5f), Box(0, 0.9f, 1.5f), Box(0.1f, 1, 1.5f)},
                 {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
        PairCase{"ABoxWithoutFiniteBoundsMeetsNothing",
                 {Box(0, 0, 1), {{NAN, NAN}, {NAN, NAN}}, Box(0.5f, 0, 1), {{0, 0}, {INFINITY, INFINITY}}},
                 {{0, 2}, {0, 3}, {2, 3}}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(TriggerPairsCrowdTest, MatchesTheAllPairsScanOnCrowdedRandomLayouts) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20, 20), half(0.05f, 2.5f);
    for (int layout = 0; layout < 20; ++layout) {
        std::vector<TriggerBox> boxes;
        for (int i = 0; i < 300; ++i) {
            float x = place(random), y = place(random), h = half(random);
            boxes.push_back({{x - h, y - h}, {x + h, y + h}, int(random() % 2), random() % 3 != 0});
        }
        Pairs expected = EveryPair(boxes);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(OverlappingTriggerPairs(boxes), expected) << "layout " << layout;
    }
}

// Among many triggers, boxes far taller than the rest and boxes without finite bounds.
TEST(TriggerPairsCrowdTest, MatchesTheAllPairsScanWithTallAndUnboundedBoxesInACrowd) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20, 20), half(0.05f, 1.5f);
    std::vector<TriggerBox> boxes;
    for (int i = 0; i < 400; ++i) {
        float x = place(random), y = place(random), h = half(random);
        if (i % 37 == 0) {
            boxes.push_back({{x - h, -40}, {x + h, 40}, 0, i % 2 == 0});
        } else if (i % 53 == 0) {
            boxes.push_back({{x, NAN}, {x + h, y}, 0, true});
        } else if (i % 61 == 0) {
            boxes.push_back({{x, y}, {INFINITY, y + h}, 0, true});
        } else {
            boxes.push_back({{x - h, y - h}, {x + h, y + h}, 0, random() % 3 != 0});
        }
    }
    EXPECT_EQ(OverlappingTriggerPairs(boxes), EveryPair(boxes));
}

// Route points stand in a lattice: every box of a column shares its x extent with the others.
TEST(TriggerPairsCrowdTest, MatchesTheAllPairsScanOnALatticeOfTouchingAndOverlappingBoxes) {
    for (float spacing : {0.5f, 1.0f, 1.2f, 3.0f}) {
        std::vector<TriggerBox> boxes;
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 40; ++col) {
                boxes.push_back(Box(col * spacing, row * spacing, 0.5f, (row + col) % 4 != 0));
            }
        }
        EXPECT_EQ(OverlappingTriggerPairs(boxes), EveryPair(boxes)) << "spacing " << spacing;
    }
}

}  // namespace
}  // namespace zx
