// Badge spacing: overlapping badges end side by side, badges under a control leave it towards the middle,
// and badges already apart do not move.
#include <gtest/gtest.h>

#include "game/common/BadgeSpacing.h"

namespace zx::test {
namespace {

using Box = BadgeSpacing::Box;

// Builds badge boxes 0.75 wide and 0.4 high around a centre, passes them with the control boxes to
// BadgeSpacing::Resolve, and checks the offsets it returns. An offset belongs to the badge at the
// same index, so Moved applies it to that box before AllApart compares the results. Resolve gets a
// gap of 0 throughout, which means boxes need only stop overlapping.
Box At(float x, float y) {
    return {{x - 0.375f, y - 0.2f}, {x + 0.375f, y + 0.2f}};
}

Box Moved(const Box& box, Vector2 by) {
    return {box.min + by, box.max + by};
}

// Compares each pair of boxes once, then each box with each control. Controls are not compared
// with each other, since they do not move.
bool AllApart(const std::vector<Box>& boxes, const std::vector<Box>& controls) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].Overlaps(boxes[j], 0)) {
                return false;
            }
        }
        for (const Box& control : controls) {
            if (boxes[i].Overlaps(control, 0)) {
                return false;
            }
        }
    }
    return true;
}

TEST(BadgeSpacingTest, BadgesEndApartAndOffEveryControl) {
    const Box topBar{{-3, 4}, {3, 5}};
    // In the first case the centres are 0.2 apart and the badges 0.75 wide, so they overlap by
    // 0.55. In the last, the upper badge spans y from 3.9 to 4.3 and must drop below the bar's
    // edge at 4, which pushes it into the badge reaching up to 3.7. Clearing the bar alone is
    // therefore not enough.
    struct Case {
        const char* what;
        std::vector<Box> badges;
        std::vector<Box> controls;
    } cases[] = {
        {"the hero's 3 walking over the 8", {At(0, 1), At(0.2f, 1.05f)}, {}},
        {"three on one spot", {At(0, 0), At(0, 0), At(0, 0)}, {}},
        {"a boss badge under the top bar", {At(0, 4.1f)}, {topBar}},
        {"under the top bar and beside another", {At(0, 4.1f), At(0.1f, 3.5f)}, {topBar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vector2> offsets = BadgeSpacing::Resolve(c.badges, c.controls, 0);
        ASSERT_EQ(offsets.size(), c.badges.size());
        std::vector<Box> shown;
        for (size_t i = 0; i < offsets.size(); ++i) {
            shown.push_back(Moved(c.badges[i], offsets[i]));
            EXPECT_LT(offsets[i].Magnitude(), 2.0f) << "a nudge, not a jump";
        }
        EXPECT_TRUE(AllApart(shown, c.controls));
    }
}

TEST(BadgeSpacingTest, BadgesAlreadyApartStayWhereTheGamePutThem) {
    // The facing sides of the lower two are at -0.625 and 0.625. The offsets must be exactly zero,
    // so a badge with room does not shiver.
    std::vector<Vector2> offsets =
        BadgeSpacing::Resolve({At(-1, 0), At(1, 0), At(0, 2)}, {{{-3, 4}, {3, 5}}}, 0);
    for (const Vector2& offset : offsets) {
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.y, 0);
    }
}

TEST(BadgeSpacingTest, TheBadgeSetFurtherLeftGoesLeft) {
    // The badge further right comes first in the list, so sides chosen by list order would fail
    // here.
    std::vector<Vector2> offsets = BadgeSpacing::Resolve({At(0.3f, 0), At(0, 0)}, {}, 0);
    EXPECT_GT(offsets[0].x, 0);
    EXPECT_LT(offsets[1].x, 0);
}

}  // namespace
}  // namespace zx::test
