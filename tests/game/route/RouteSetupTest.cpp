// Route level set-up: units by kind, flags, markers, touch areas, stand positions, tutorial, roads and hints.
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "game/route/LineRoad.h"
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

// Plays small route maps, and the packaged first level, then inspects the scene that set-up leaves
// behind: units, flags, markers, touch areas, arrows, roads and tutorial steps. The parts are
// built in SetUp, before a test calls Play; after that the tests reach the level through Point,
// Hero and LevelController::Ins. Some tests go on to call the set-up methods again, to check that
// a second run replaces or keeps the right things. The Box helpers turn positions into rectangles,
// so that overlaps on the screen can be tested without drawing.
class RouteSetupTest : public RouteFixture {
  protected:
    void SetUp() override {
        // GoogleTest calls only this override, so the fixture's own set-up has to be run from
        // here.
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
    }
    // An empty reference counts as not shown, and so does an object that is active itself but has
    // an inactive parent.
    static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
};

// The hero at point 0 is joined to six points of different kinds, so one map covers them all. The
// 99 on the doubling item is there to show that it is ignored.
json Mixed() {
    return {{"points",
             {PointJson("User", 5, 0, -3, {1, 2, 3, 4, 5, 6}), PointJson("None", 0, -2, 0, {0}),
              PointJson("ItemX2", 99, -1, 0, {0}), PointJson("Trap", -3, 0, 0, {0}),
              PointJson("Boss", 9, 1, 0, {0}), PointJson("Boss2", 9, 2, 0, {0}),
              PointJson("Boss3", 9, 2, 2, {0})}},
            {"hints", {{0, 1}, {1, 1}, {2, 1}}}};
}

TEST_F(RouteSetupTest, ZoneKindsOnARouteGetNoUnitAndKeepTheirPassedMarker) {
    Play({{"points",
           {PointJson("User", 5, 0, -3, {1, 2, 3}), PointJson("Bomb", 4, -1, 0, {0}),
            PointJson("ItemX3", 4, 1, 0, {0}), PointJson("Boss", 2, 0, 2, {0})}}});
    Run(0.1);
    for (size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Point(i)->charPoint);
        // These kinds get no unit on a route map, so nothing hides the marker that the template
        // starts with.
        EXPECT_TRUE(Shown(Point(i)->passedObj)) << "as the template has it";
        EXPECT_FALSE(Shown(Point(i)->flagRed));
        EXPECT_FALSE(Shown(Point(i)->flagBlue));
    }
    // The boss on the same map does get its unit, so the missing ones above are due to the kind of
    // point.
    EXPECT_TRUE(Point(3)->charPoint);
}

TEST_F(RouteSetupTest, UnitsFlagsAndMarkersFollowThePointKinds) {
    Play(Mixed());
    Run(0.1);
    RoutePoint* none = Point(1);
    EXPECT_FALSE(none->charPoint);
    // A None point shows the passed marker from the start, though userPassed was never set on it.
    EXPECT_TRUE(Shown(none->passedObj));
    EXPECT_FALSE(Shown(none->flagBlue));
    EXPECT_FALSE(Shown(none->flagRed));
    EXPECT_FALSE(none->TouchAreaOn());

    RoutePoint* start = Point(0);
    EXPECT_TRUE(start->hasUser);
    // The hero is the start point's own unit, not a separate object.
    EXPECT_EQ(Hero(), start->charPoint.Get());
    EXPECT_TRUE(Hero()->isUser);
    EXPECT_EQ(Hero()->armyNumber, 5);
    EXPECT_TRUE(Shown(start->flagBlue));
    EXPECT_FALSE(Shown(start->passedObj));

    Character* item = Point(2)->charPoint.Get();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->armyNumber, 0) << "the doubling item keeps what its template shows";
    Character* trap = Point(3)->charPoint.Get();
    EXPECT_EQ(trap->armyNumber, -3);
    EXPECT_EQ(trap->txtArmyNum->text, "-3");
    EXPECT_TRUE(trap->numberBox);

    // Of the three boss kinds only Boss raises the red flag.
    EXPECT_TRUE(Shown(Point(4)->flagRed));
    EXPECT_FALSE(Shown(Point(5)->flagRed));
    EXPECT_FALSE(Shown(Point(6)->flagRed));
    for (size_t i = 2; i <= 6; ++i) {
        EXPECT_FALSE(Shown(Point(i)->passedObj));
        EXPECT_TRUE(Point(i)->TouchAreaOn());
    }
    // Each shown holder carries its packaged flag and not its own picture.
    GameObject* holder = Point(4)->flagRed.Get();
    // The holder stays active but its own renderer is off; the flag that is seen is its single
    // child.
    EXPECT_FALSE(holder->GetComponent<SpriteRenderer>()->enabled());
    ASSERT_EQ(holder->ChildCount(), 1);
    EXPECT_EQ(holder->Child(0)->GetComponent<SpriteRenderer>()->sprite, "flag_red");
    // Six neighbours less the None one leave five arrows.
    EXPECT_EQ(start->lstArrow.size(), 5u);

    for (const Ref<GameObject>& hint : LevelController::Ins->lstHint) {
        EXPECT_FALSE(Shown(hint));
    }
    // The markers stay hidden until this call, which shows all three at once. Their labels count
    // from 1, so index 0 reads "1".
    LevelController::Ins->Hint();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(LevelController::Ins->lstHint[i]));
        EXPECT_EQ(LevelController::Ins->lstHint[i]->Child(0)->GetComponent<TextMesh>()->text,
                  std::to_string(i + 1));
    }
    EXPECT_EQ(sound->CurrentMusic(), 1);
}

TEST_F(RouteSetupTest, StandPositionsLieNearThePointAndAreDrawnAnewEachTime) {
    Play(Mixed());
    // This has to be a copy: a reference would follow the list when SetPointStart refills it, and
    // the comparison below would compare the list with itself.
    std::vector<Vector3> first = Point(3)->lstPosPoint;
    ASSERT_EQ(first.size(), 4u);
    Vector3 at = Point(3)->transform().localPosition;
    for (Vector3 p : first) {
        // The limit holds for each axis apart, in local coordinates, so a position may lie in the
        // corner of a square and be more than 0.2 away in a straight line.
        EXPECT_LE(std::abs(p.x - at.x), 0.2f);
        EXPECT_LE(std::abs(p.y - at.y), 0.2f);
    }
    Point(3)->SetPointStart();
    // One changed position out of four is enough. The size check after it shows that the new
    // positions replace the old ones and do not pile up.
    EXPECT_NE(Point(3)->lstPosPoint, first);
    EXPECT_EQ(Point(3)->lstPosPoint.size(), 4u);
}

TEST_F(RouteSetupTest, TouchAreasComeBackOnlyForOpenPointsThatAreNotNone) {
    Play(Mixed());
    LevelController::Ins->TurnOffColliderPoint();
    // Marked while all areas are off, so that switching them on again has to skip point 2 for
    // being passed, point 1 for being None, and restore point 3.
    Point(2)->userPassed = true;
    LevelController::Ins->TurnOnColliderPoint();
    EXPECT_FALSE(Point(1)->TouchAreaOn());
    EXPECT_FALSE(Point(2)->TouchAreaOn());
    EXPECT_TRUE(Point(3)->TouchAreaOn());
}

// A chain of hero, enemy and boss with a step at each of the last two. The road test uses it as
// well, as the middle point has two neighbours.
json Tutorial() {
    return {{"points",
             {PointJson("User", 5, 0, -2, {1}), PointJson("MEnemy", 3, 0, 0, {0, 2}),
              PointJson("Boss", 7, 0, 2, {1})}},
            {"tutorial", {{{"pos", {0, 0}}}, {{"pos", {0, 2}}}}}};
}

TEST_F(RouteSetupTest, TutorialOnLevelOneOnly) {
    // The second argument is the level number; the same map played as level 2 must keep both steps
    // hidden.
    Play(Tutorial(), 1);
    auto& steps = LevelController::Ins->lstTut;
    EXPECT_TRUE(Shown(steps[0]));
    EXPECT_FALSE(Shown(steps[1]));

    Destroy(level);
    Play(Tutorial(), 2);
    // Read again through Ins, because steps refers to the list of the level that was destroyed
    // above.
    EXPECT_FALSE(Shown(LevelController::Ins->lstTut[0]));
    EXPECT_FALSE(Shown(LevelController::Ins->lstTut[1]));
}

// World rectangles of what a player must see: a unit from its feet to the top of its number box.
struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        // The comparisons are strict, so boxes that only share an edge do not overlap.
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box Around(Vector3 centre, float halfWidth, float halfHeight) {
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

Box UnitBox(const RoutePoint& point) {
    Vector3 feet = point.transform().Position();
    // A point without a unit is measured at scale 1. At that scale the box is 0.7 wide and runs
    // from 0.05 below the feet to 1.25 above them.
    float scale = point.charPoint ? point.charPoint->transform().localScale.x : 1;
    return {feet.x - 0.35f * scale, feet.y - 0.05f, feet.x + 0.35f * scale, feet.y + 1.25f * scale};
}

// The text is drawn about 0.55 of its character size wide per character.
Box TextBox(const GameObject& label) {
    const auto* text = label.GetComponent<TextMesh>();
    // Half the width, since Around measures from the centre: 10 characters of size 0.2 give 0.55 *
    // 0.2 * 10 / 2 = 0.55. The length counts line breaks like any character, so the estimate suits
    // single-line labels.
    float half = 0.55f * text->characterSize * static_cast<float>(text->text.size()) / 2;
    return Around(label.transform.Position(), half, text->characterSize * 0.7f);
}

TEST_F(RouteSetupTest, TheFirstLevelsTutorialAndArrowLeaveTheUnitsInSight) {
    // The packaged map is used, so moving a point or a step in that file can fail this test.
    auto document = Resources::LoadJson("Map/Level1");
    ASSERT_TRUE(document);
    Play(*document, 1);
    auto& steps = LevelController::Ins->lstTut;
    ASSERT_EQ(steps.size(), 2u);
    // Step 0 teaches the enemy (point 1) with the hero on point 0; step 1 the boss with the hero on 1.
    const std::pair<size_t, size_t> taught[] = {{1, 0}, {2, 1}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto [target, hero] = taught[i];
        Box unit = UnitBox(*Point(target));
        Box standing = UnitBox(*Point(hero));
        Box hand = Around(steps[i]->Find("Hand")->transform.Position(), 0.35f, 0.35f);
        Box text = TextBox(*steps[i]->Find("Text"));
        EXPECT_FALSE(hand.Overlaps(unit));
        EXPECT_FALSE(text.Overlaps(unit));
        EXPECT_FALSE(text.Overlaps(hand));
        EXPECT_FALSE(text.Overlaps(standing));
        EXPECT_FALSE(hand.Overlaps(standing));
        // Half the sum of the edges is the label's centre, which must lie within 0.01 of x = 0.
        EXPECT_LT(std::abs(text.left + text.right) / 2, 0.01f) << "centred on the screen";
        // Checking the left edge is enough: the label is centred, so the right edge lies equally
        // far out.
        EXPECT_GT(text.left, -2.8f) << "inside the view";
    }
    ASSERT_EQ(Point(0)->lstArrow.size(), 1u);
    // Measured on the arrow's child, which holds the picture; the arrow object itself stands on
    // the point and only turns.
    Box arrow = Around(Point(0)->lstArrow[0]->Child(0)->transform.Position(), 0.28f, 0.28f);
    EXPECT_FALSE(arrow.Overlaps(UnitBox(*Point(0))));
    EXPECT_FALSE(arrow.Overlaps(UnitBox(*Point(1))));
    // Once the enemy is beaten the hero stands on point 1 and step 1 shows with the arrow up to the boss:
    // "Now beat the boss!" must not be drawn over that arrow.
    Point(0)->SetUserPassed();
    // Both points are now on the trail, so CheckArrowUser gives point 1 no arrow back to the start
    // and leaves only the one to the boss.
    Point(1)->SetUserPassed();
    Point(1)->CheckArrowUser();
    ASSERT_EQ(Point(1)->lstArrow.size(), 1u);
    Box upArrow = Around(Point(1)->lstArrow[0]->Child(0)->transform.Position(), 0.28f, 0.28f);
    EXPECT_FALSE(upArrow.Overlaps(TextBox(*steps[1]->Find("Text"))));
    EXPECT_FALSE(upArrow.Overlaps(Around(steps[1]->Find("Hand")->transform.Position(), 0.35f, 0.35f)));
}

TEST_F(RouteSetupTest, StartWithNowhereToGoIsTheStuckLoss) {
    Play({{"points",
           {PointJson("User", 5, 0, 0, {1, 2}), PointJson("None", 0, 1, 0, {0}),
            PointJson("None", 0, -1, 0, {0})}}});
    // Both neighbours are None, so no arrow is made and the hero has no move from the start.
    EXPECT_TRUE(Point(0)->lstArrow.empty());
    Run(1.9);
    EXPECT_EQ(Result(), LevelController::Result::Playing);
    // The hero's number box is already hidden while the result still reads Playing. The loss
    // follows between 1.9 and 2.1 seconds after the start.
    EXPECT_FALSE(Hero()->numberBox->activeSelf());
    Run(0.2);
    EXPECT_EQ(Result(), LevelController::Result::Lost);
}

TEST_F(RouteSetupTest, RoadsRunBetweenConnectedPointsAndARebuildKeepsOnlyTheNewOnes) {
    Play(Tutorial(), 2);
    // Each connection is listed at both ends, so it gets a road from each.
    EXPECT_EQ(Point(0)->lstLineConnect.size(), 2u);
    // Two neighbours with a road from either end make 2 * 2 = 4; the start has one neighbour and
    // so 2.
    EXPECT_EQ(Point(1)->lstLineConnect.size(), 4u);
    LineRoad* road = Point(0)->lstLineConnect[0].Get();
    ASSERT_EQ(road->lstPos.size(), 2u);
    // A road starts at the point that lists the connection, and both its grass and its road line
    // follow the same two world positions.
    EXPECT_EQ(road->lstPos[0], Point(0)->transform().Position());
    EXPECT_EQ(road->lstPos[1], Point(1)->transform().Position());
    EXPECT_EQ(road->lineGrass->positions, road->lstPos);
    EXPECT_EQ(road->lineRoad1->positions, road->lstPos);

    // Copied before the rebuild, so the old roads can still be checked once the point's list holds
    // new ones.
    std::vector<Ref<LineRoad>> before = Point(1)->lstLineConnect;
    LevelController::Ins->LoadLineConnectAll();
    // Still 4 and not 8: the rebuild drops the old entries from the list, though their objects
    // live on.
    ASSERT_EQ(Point(1)->lstLineConnect.size(), 4u);
    for (const auto& old : before) {
        EXPECT_TRUE(old) << "the first run's roads stay as objects";
        for (const auto& fresh : Point(1)->lstLineConnect) {
            EXPECT_NE(old.Get(), fresh.Get());
        }
    }
}

}  // namespace
}  // namespace zx::test
