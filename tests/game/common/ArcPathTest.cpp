// The arc of the flying army effect: a circle of the given radius through both ends when it reaches, else
// a half circle on the chord.
#include <gtest/gtest.h>

#include "game/common/ArcPath.h"

namespace zx {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

TEST(ArcPath, RadiusThatSpansTheChordBowsToTheLeftOfTheWayForAPositiveRadius) {
    struct Case {
        float radius;
        Vector2 centre;
        Vector2 middle;  // the arc's point halfway
    };
    // Chord of 6 along x under a radius of 5: the centre is 4 off the chord's middle.
    const Case cases[] = {{5, {3, -4}, {3, 1}}, {-5, {3, 4}, {3, -1}}};
    for (const Case& c : cases) {
        ArcPath arc = ArcPath::Make({0, 0}, {6, 0}, c.radius);
        EXPECT_FLOAT_EQ(arc.radius, 5);
        ExpectNear(arc.centre, c.centre, "centre");
        ExpectNear(arc.PointAt(0), {0, 0}, "start");
        ExpectNear(arc.PointAt(0.5f), c.middle, "middle");
        ExpectNear(arc.PointAt(1), {6, 0}, "end");
        EXPECT_LT(std::fabs(arc.sweep), 3.1415927f);
    }
}

TEST(ArcPath, ChordLongerThanTheDiameterBecomesAHalfCircle) {
    for (float radius : {5.0f, -5.0f}) {
        ArcPath arc = ArcPath::Make({-100, 40}, {200, 440}, radius);  // a chord of 500
        EXPECT_FLOAT_EQ(arc.radius, 250) << radius;
        ExpectNear(arc.centre, {50, 240}, "centre");
        ExpectNear(arc.PointAt(0), {-100, 40}, "start");
        ExpectNear(arc.PointAt(1), {200, 440}, "end");
        EXPECT_NEAR(std::fabs(arc.sweep), 3.1415927f, 1e-5);
        Vector2 middle = arc.PointAt(0.5f);
        EXPECT_NEAR(Vector2::Distance(middle, arc.centre), 250, 1e-3);
        EXPECT_NEAR(Vector2::Distance(middle, {-100, 40}), Vector2::Distance(middle, {200, 440}), 1e-2);
    }
}

TEST(ArcPath, NoChordStaysOnTheStart) {
    ArcPath arc = ArcPath::Make({7, 8}, {7, 8}, 5);
    ExpectNear(arc.PointAt(0), {7, 8}, "start");
    ExpectNear(arc.PointAt(0.7f), {7, 8}, "later");
}

}  // namespace
}  // namespace zx
