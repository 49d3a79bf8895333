// Player moves: arrows and their angles, which taps count, the walk and its hand-over to the encounter.
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

class RouteMoveTest : public RouteFixture {
  protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
    }
    size_t ShownArrows(size_t i) const {
        size_t shown = 0;
        for (const auto& arrow : Point(i)->lstArrow) {
            shown += arrow && arrow->activeSelf();
        }
        return shown;
    }
};

// 0 start, 1 prisoner above (5 up), 2 None to the right, 3 REnemy far away, 4 boss above the prisoner.
json Cross() {
    return {{"points",
             {PointJson("User", 5, 0, -3, {1, 2}), PointJson("Prisoner", 2, 0, 2, {0, 3, 4}),
              PointJson("None", 0, 2, -3, {0}), PointJson("REnemy", 1, -2, 2, {1}),
              PointJson("Boss", 50, 0, 4, {1})}}};
}

TEST_F(RouteMoveTest, ArrowsPointAtOpenNeighboursOnly) {
    Play(Cross());
    ASSERT_EQ(Point(0)->lstArrow.size(), 1u) << "the None neighbour gets no arrow";
    GameObject* up = Point(0)->lstArrow[0].Get();
    EXPECT_EQ(up->Parent(), Point(0)->gameObject);
    EXPECT_NEAR(up->transform.RotationZ(), 0, 1e-3);
    EXPECT_EQ(up->transform.Position().XY(), Point(0)->transform().Position().XY());

    // From a point with a trail neighbour, a None one and an open one to the right: one arrow, at -90.
    json side = {{"points",
                  {PointJson("User", 5, 0, 0, {1, 2, 3}), PointJson("Prisoner", 1, 0, 2, {0}),
                   PointJson("None", 0, 0, -2, {0}), PointJson("Prisoner", 1, 2, 0, {0})}}};
    Destroy(level);
    Play(side);
    Point(1)->userPassed = true;
    Point(0)->CheckArrowUser();
    ASSERT_EQ(Point(0)->lstArrow.size(), 1u);
    EXPECT_NEAR(Point(0)->lstArrow[0]->transform.RotationZ(), -90, 1e-3);
}

// On a dense map a road up can be too short for the arrow to pass the hero's number: the arrow then stands
// beside the road, never on his head under his number; on a long road it stays on the road.
TEST_F(RouteMoveTest, AnArrowNeverStandsUnderTheHerosNumber) {
    struct Case {
        const char* name;
        float nextX, nextY;
        bool onTheRoad;
    } cases[] = {
        {"a short road up", 0, 1.5f, false},
        {"a short road up and to the left", -0.5f, 1.4f, false},
        {"a long road up", 0, 4, true},
        {"a road to the right", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play({{"points",
               {PointJson("User", 5, 0, -3, {1}), PointJson("MEnemy", 1, c.nextX, -3 + c.nextY, {0})}}});
        ASSERT_EQ(Point(0)->lstArrow.size(), 1u);
        GameObject* art = Point(0)->lstArrow.front()->Child(0);
        Vector3 at = art->transform.Position() - Hero()->transform().Position();
        bool underNumber = std::abs(at.x) < 0.6f && at.y > 0.55f && at.y < 1.55f;
        EXPECT_FALSE(underNumber) << at.x << ", " << at.y;
        EXPECT_EQ(art->transform.localPosition.x == 0, c.onTheRoad);
    }
}

TEST_F(RouteMoveTest, TapsThatMustBeIgnored) {
    Play(Cross());
    struct Case {
        const char* name;
        size_t point;
    };
    for (Case c : {Case{"the hero's own point", 0}, Case{"a point not next to the hero", 4},
                   Case{"a None point", 2}}) {
        SCOPED_TRACE(c.name);
        TapPoint(c.point);
        EXPECT_FALSE(Hero()->isUserMove);
        EXPECT_TRUE(Point(0)->hasUser);
        EXPECT_FALSE(Point(0)->userPassed);
    }

    TapPoint(1);
    EXPECT_TRUE(Hero()->isUserMove);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(Point(i)->TouchAreaOn()) << i;
    }
    // During the walk nobody holds the hero, so even a direct tap is refused.
    Point(4)->OnTap();
    Point(3)->OnTap();
    Run(2.5);
    EXPECT_EQ(Hero()->transform().localPosition.XY(), Point(1)->transform().localPosition.XY());
    // During the encounter too.
    Point(4)->OnTap();
    EXPECT_FALSE(Hero()->isUserMove);
    Run(2);
    EXPECT_TRUE(Point(1)->hasUser);
    TapPoint(0);
    EXPECT_FALSE(Hero()->isUserMove) << "a point of the trail";
    EXPECT_TRUE(Point(1)->hasUser);
}

TEST_F(RouteMoveTest, WalkOfFiveUnitsTakesTwoSecondsAndMarksTheDeparture) {
    Play(Cross());
    RoutePoint* start = Point(0);
    start->OnTap();
    Point(1)->OnTap();
    EXPECT_TRUE(start->userPassed);
    EXPECT_FALSE(start->hasUser);
    EXPECT_EQ(start->type, TypePoint::User);
    EXPECT_TRUE(start->passedObj->activeSelf());
    EXPECT_TRUE(start->flagBlue->activeSelf());
    EXPECT_FALSE(start->lstArrow[0]->activeSelf());
    EXPECT_EQ(sound->PlayCounts().count(9), 0u);
    Run(1.95);
    EXPECT_TRUE(Hero()->isUserMove);
    EXPECT_NEAR(Hero()->transform().localPosition.y, -3 + 2.5f * 1.95f, 0.05f);
    Run(0.1);
    EXPECT_FALSE(Hero()->isUserMove);
    EXPECT_EQ(sound->PlayCounts().at(9), 1) << "the prisoner's encounter began on arrival";
}

TEST_F(RouteMoveTest, WalkOfLengthZeroStillStartsTheEncounter) {
    Play({{"points",
           {PointJson("User", 5, 0, 0, {1}), PointJson("ItemX2", 0, 0, 0, {0, 2}),
            PointJson("MEnemy", 100, 0, 3, {1})}}});
    Point(1)->OnTap();
    Frames(2);
    EXPECT_FALSE(Hero()->isUserMove);
    EXPECT_EQ(Hero()->armyNumber, 10);
}

TEST_F(RouteMoveTest, ArrivingOnAnREnemyStartsNothingAndLeavesTouchAreasOff) {
    json map = {{"points",
                 {PointJson("User", 5, 0, 0, {1, 2}), PointJson("REnemy", 1, 0, 2, {0, 2}),
                  PointJson("Prisoner", 1, 2, 0, {0, 1})}}};
    Play(map);
    TapPoint(1);
    Run(3);
    EXPECT_FALSE(Hero()->isUserMove);
    EXPECT_EQ(Hero()->armyNumber, 5);
    EXPECT_FALSE(Point(1)->userPassed);
    EXPECT_FALSE(Point(1)->hasUser);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Point(i)->TouchAreaOn());
    }
    Run(5);
    EXPECT_EQ(Result(), LevelController::Result::Playing);
}

// A tap anywhere on a unit, its number box included, counts for its point; where two areas meet, the
// nearer point takes it.
TEST_F(RouteMoveTest, TheNumberBoxAndAMarginAroundTheUnitTakeTaps) {
    struct Case {
        const char* name;
        Vector2 offset;  // from the target point's feet
    };
    // Points 1.2 apart in a column, as the shipped levels stack them: hero, enemy, and an enemy above.
    json column = {{"points",
                    {PointJson("User", 50, 0, -1.2f, {1}), PointJson("MEnemy", 1, 0, 0, {0, 2}),
                     PointJson("MEnemy", 1, 0, 1.2f, {1})}}};
    for (Case c : {Case{"the number box", {0, 1.05f}}, Case{"beside the body", {0.55f, 0.4f}},
                   Case{"beside the feet", {-0.55f, 0.05f}}}) {
        SCOPED_TRACE(c.name);
        Play(column);
        Vector3 at = Point(1)->transform().Position() + Vector3(c.offset.x, c.offset.y, 0);
        Collider2D* target = engine->GetPhysics().TouchTarget(at.XY());
        ASSERT_TRUE(target);
        EXPECT_EQ(target->gameObject, Point(1)->gameObject);
        Destroy(level);
        Frames(1);
    }
    Play(column);
    Vector3 aboveTheBox = Point(1)->transform().Position() + Vector3(0, 1.25f, 0);
    EXPECT_EQ(engine->GetPhysics().TouchTarget(aboveTheBox.XY())->gameObject, Point(2)->gameObject)
        << "nearer the upper point's feet";
}

// The cue must be seen at a glance: a shake of about 14 px on an 800 px screen for most of half a second,
// and the hero's arrows swelling to show where he can go.
TEST_F(RouteMoveTest, ATapOnAPointOutOfReachShakesItWithABumpAndShowsTheWay) {
    Play(Cross());
    Character* far = Point(4)->charPoint.Get();
    ASSERT_TRUE(far);
    GameObject* arrow = Point(0)->lstArrow.empty() ? nullptr : Point(0)->lstArrow.front().Get();
    ASSERT_TRUE(arrow);
    float x = far->transform().localPosition.x;
    int bumps = sound->PlayCounts().count(14) ? sound->PlayCounts().at(14) : 0;
    TapPoint(4);
    EXPECT_EQ(sound->PlayCounts().at(14), bumps + 1);
    float widest = 0;
    float swell = 1;
    int shakingFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        float off = std::abs(far->transform().localPosition.x - x);
        widest = std::max(widest, off);
        shakingFrames += off > 0.02f;
        swell = std::max(swell, arrow->transform.localScale.x);
        Frames(1);
    }
    EXPECT_GE(widest, 0.15f);
    EXPECT_GE(shakingFrames, 18) << "most of half a second";
    EXPECT_GE(swell, 1.3f);
    Run(0.2);
    EXPECT_FLOAT_EQ(far->transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(arrow->transform.localScale.x, 1);
    EXPECT_FALSE(Hero()->isUserMove);
    TapPoint(1);
    EXPECT_EQ(sound->PlayCounts().at(14), bumps + 1) << "a reachable point moves the hero, no bump";
}

}  // namespace
}  // namespace zx::test
