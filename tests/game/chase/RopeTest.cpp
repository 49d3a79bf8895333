// The rope and its pieces: dragging a head, fixing it to a pillar, the line and its collider, the stones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/EdgeCollider2D.h"
#include "tests/game/chase/ZoneFixture.h"

namespace zx::test {
namespace {

// Each test starts in a zone already playing, with both heads loose. Line() and Edge() look the
// rope up through Zone() on each call, so they are not tied to one particular zone.
class Rope : public ZoneFixture {
  protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with
        // a zone that did not load.
        ASSERT_TRUE(PlayZone(ZoneMap()));
    }
    RopeLine& Line() const { return *Zone().rope.Get(); }
    EdgeCollider2D& Edge() const { return *Line().edge.Get(); }
};

TEST_F(Rope, APillarsSnapPointIsItsThirdChild) {
    Pillar& pillar = *Zone().lstPillar[2].Get();
    ASSERT_TRUE(pillar.posSnap);
    EXPECT_EQ(pillar.posSnap.Get(), pillar.gameObject->Child(2));
    EXPECT_NEAR(SnapOf(2).y, -1.9f, 1e-5f);
}

TEST_F(Rope, LetGoBeforeAnyPillarTheHeadStaysAndNothingIsReleasedButTheColliderIsRebuilt) {
    int builds = Line().rebuilds;
    EXPECT_EQ(builds, 1) << "built once when the line starts";
    // No pillar has been touched yet, so the head has nothing to return to and stays where it was
    // dropped.
    DragHead(0, {1.5f, -1.0f, 0});
    EXPECT_NEAR(Head(0).transform().Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(Head(0).transform().Position().y, -1.0f, 1e-4f);
    EXPECT_FALSE(Head(0).pillar);
    EXPECT_EQ(Zone().releasedCount, 0);
    EXPECT_FALSE(ChaserAt(0).isFind);
    EXPECT_EQ(Line().rebuilds, builds + 1);
    EXPECT_EQ(Edge().pointA, Head(0).transform().Position().XY())
        << "the new collider lies where the line is now";
}

TEST_F(Rope, FixedToAPillarTheHeadSnapsAndTheChasersRunOnceBothHeadsAreTied) {
    // The drop is 0.1 off on both axes, yet the head must end exactly on the snap point, hence the
    // exact comparison below.
    DragHead(0, SnapOf(0) + Vector3(0.1f, 0.1f, 0));
    EXPECT_EQ(Head(0).pillar.Get(), Zone().lstPillar[0].Get());
    EXPECT_EQ(Head(0).transform().Position(), SnapOf(0));
    EXPECT_TRUE(Head(0).isTied);
    EXPECT_EQ(Edge().pointA, SnapOf(0).XY()) << "the wall runs to the pillar, not to where the finger let go";
    EXPECT_EQ(Zone().releasedCount, 0) << "one head tied is no rope placed yet";
    EXPECT_EQ(ChaserAt(0).state, Chaser::State::Waiting);
    // The second tied head completes the rope: the count goes from 0 to 1 and the waiting chaser
    // sets off.
    DragHead(1, SnapOf(1));
    EXPECT_EQ(Zone().releasedCount, 1);
    EXPECT_TRUE(ChaserAt(0).isFind);
    EXPECT_EQ(ChaserAt(0).state, Chaser::State::Chasing);
}

TEST_F(Rope, APausedPersonIsNotRacedByTheChasers) {
    DragHead(1, SnapOf(1));
    Frames(120);
    EXPECT_EQ(ChaserAt(0).state, Chaser::State::Waiting);
    EXPECT_EQ(ChaserAt(0).transform().Position().y, 2.5f) << "no chaser moves while a head is loose";
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Playing);
    // The second head dragged over a third of a second, held on its pillar before the finger lifts.
    Pointer(PointerAction::Kind::Down, Head(0).transform().Position());
    // A stop short of the pillar comes first, then the pillar itself, and neither may release
    // while the finger is down; only the Up raises the count.
    Pointer(PointerAction::Kind::Move, {0, -1.0f, 0});
    EXPECT_EQ(Zone().releasedCount, 0);
    Pointer(PointerAction::Kind::Move, SnapOf(0));
    Frames(18);
    EXPECT_EQ(Zone().releasedCount, 0) << "not while the finger still holds the head";
    Pointer(PointerAction::Kind::Up, SnapOf(0));
    EXPECT_EQ(Zone().releasedCount, 1);
}

TEST_F(Rope, PickingATiedHeadUpUntiesItUntilItIsLetGoAgain) {
    FixRope(0, 1);
    ASSERT_EQ(Zone().releasedCount, 1);
    Pointer(PointerAction::Kind::Down, Head(0).transform().Position());
    EXPECT_FALSE(Head(0).isTied);
    EXPECT_FALSE(Line().Tied());
    // The head is carried off and dropped away from its pillar. It is tied again because a head
    // that has had a pillar goes back to it on release, unlike one that never touched any.
    Pointer(PointerAction::Kind::Move, {1.0f, -2.0f, 0});
    Pointer(PointerAction::Kind::Up, {1.0f, -2.0f, 0});
    EXPECT_TRUE(Line().Tied()) << "it went back to its pillar";
}

TEST_F(Rope, LetGoFarAwayAfterAPillarTheHeadJumpsBackAndReleasesAgain) {
    FixRope(0, 1);
    // The first release has already started a search, so only the difference is compared.
    int searches = ChaserAt(0).ai->Searches();
    DragHead(0, {2.0f, -2.5f, 0});
    EXPECT_EQ(Head(0).transform().Position(), SnapOf(0));
    // `isPillar` follows whether the head is touching a pillar, while the pillar it returns to is
    // remembered apart from that; this is why it can be back on the snap point with the flag
    // false.
    EXPECT_FALSE(Head(0).isPillar) << "it left the pillar before it was let go";
    // One release comes from FixRope and one from this drop, though the head ends where it began.
    EXPECT_EQ(Zone().releasedCount, 2);
    EXPECT_EQ(ChaserAt(0).ai->Searches(), searches + 1) << "a second release asks for a new path at once";
}

TEST_F(Rope, TheLineFollowsItsHeadsWhileTheColliderWaitsForTheRelease) {
    int builds = Line().rebuilds;
    Vector2 before = Edge().pointA;
    Pointer(PointerAction::Kind::Down, Head(0).transform().Position());
    for (Vector3 at : {Vector3(1.0f, -2.0f), Vector3(-1.5f, -1.0f), Vector3(0.3f, 1.8f)}) {
        Pointer(PointerAction::Kind::Move, at);
        Vector3 a = Head(0).transform().Position();
        Vector3 b = Head(1).transform().Position();
        GameObject& line = *Line().gameObject;
        // The sprite sits halfway between the heads and is as wide as the distance between them,
        // so its two ends meet them; its thickness stays at 0.1.
        Vector3 middle = (a + b) * 0.5f;
        EXPECT_NEAR(line.transform.Position().x, middle.x, 1e-4f);
        EXPECT_NEAR(line.transform.Position().y, middle.y, 1e-4f);
        Vector2 size = line.GetComponent<SpriteRenderer>()->size;
        EXPECT_NEAR(size.x, Vector3::Distance(a, b), 1e-4f);
        EXPECT_FLOAT_EQ(size.y, 0.1f);
    }
    EXPECT_EQ(Line().rebuilds, builds) << "never rebuilt while a head is dragged";
    // The visible line has moved three times, but the collider still starts at the old point until
    // the finger lifts.
    EXPECT_EQ(Edge().pointA, before);
    Pointer(PointerAction::Kind::Up, {0.3f, 1.8f, 0});
    EXPECT_EQ(Line().rebuilds, builds + 1);
}

TEST(Strech, TurnsAlongItsPointsAndKeepsTheLastTurnWhenTheyMeet) {
    // NewObject needs a live engine, even though nothing is stepped here.
    Engine engine;
    GameObject* sprite = NewObject("Line");
    auto* renderer = sprite->AddComponent<SpriteRenderer>();
    RopeLine::Strech(*sprite, {0, 0, 0}, {0, 2, 0}, false);
    EXPECT_NEAR(sprite->transform.RotationZ(), 90, 1e-3f);
    RopeLine::Strech(*sprite, {0, 0, 0}, {0, 2, 0}, true);
    float mirrored = sprite->transform.RotationZ();
    // The mirrored turn may be held as -90 or as 270; adding 360 before the remainder makes both
    // read 270.
    EXPECT_NEAR(std::fmod(mirrored + 360.0f, 360.0f), 270, 1e-3f);
    // Two equal points give no direction to turn along. The turn must stay the last one and not
    // become NaN, while the width drops to 0 and the sprite still moves to the shared point.
    RopeLine::Strech(*sprite, {1, 1, 0}, {1, 1, 0}, true);
    EXPECT_TRUE(std::isfinite(sprite->transform.RotationZ()));
    EXPECT_EQ(sprite->transform.RotationZ(), mirrored);
    EXPECT_EQ(renderer->size, Vector2(0, 0.1f));
    EXPECT_EQ(sprite->transform.Position(), Vector3(1, 1, 0));
}

TEST_F(Rope, OnlyALayerNineColliderTakesAStoneAway) {
    // SetUp's zone has no use here: the map gets two stones of its own and is played again.
    nlohmann::json map = ZoneMap();
    map["stones"] = {{-2.0f, -1.0f}, {2.0f, -1.0f}};
    ASSERT_TRUE(PlayZone(map));
    // Both touchers are the same trigger placed right on a stone, so the layer is the only thing
    // that can make their outcomes differ.
    auto touch = [&](Vector2 at, int layer) {
        GameObject* object = NewObject("Toucher", level);
        object->layer = layer;
        object->transform.SetPosition({at.x, at.y, 0});
        object->AddComponent<Collider2D>()->isTrigger = true;
    };
    touch({-2.0f, -1.0f}, 0);
    touch({2.0f, -1.0f}, TurnOffStone::kBreakingLayer);
    // The contacts are found while frames run, so the stones are checked only after stepping.
    Frames(2);
    EXPECT_TRUE(Zone().lstStone[0]->gameObject->activeSelf());
    EXPECT_FALSE(Zone().lstStone[1]->gameObject->activeSelf());
}

}  // namespace
}  // namespace zx::test
