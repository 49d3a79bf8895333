// Setting a zone map up: what each zone kind creates, the hero, the music, and the chasers' list.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/chase/ZoneFixture.h"

namespace zx::test {
namespace {

// Builds zone levels and inspects them mostly before or right at the release, not how they end. A
// table adds one zone of a given kind and looks for the unit it makes; further tests cover the
// hero, the tutorial hand and the list of chasers. That list, aiArr, keeps its slots when a chaser
// is switched off or destroyed, so the tests can go on using the same indices. The chaser tests
// also count searches and search handlers, to catch a registration that is lost or made twice.
struct KindCase {
    const char* kind;
    bool createsUnit;
    bool showsArmy;  // the unit's label carries the zone's army
};

std::string KindName(const ::testing::TestParamInfo<KindCase>& info) {
    // The suffix puts the expected outcome in the test's name, as in TrapMakesAUnit or
    // BombStaysEmpty.
    return std::string(info.param.kind) + (info.param.createsUnit ? "MakesAUnit" : "StaysEmpty");
}

class ZoneKinds : public ZoneFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ZoneKinds, CreateWhatTheirKindCarries) {
    const KindCase& c = GetParam();
    nlohmann::json map = ZoneMap();
    // Each kind gets the same army of 6, so a kind whose label does not carry it, such as ItemX2,
    // must show 0 instead.
    map["zones"].push_back(ZoneJson(c.kind, 6, 1.5f, -1.5f));
    ASSERT_TRUE(PlayZone(map));
    ChaseZone& zone = *Zone().lstZoneAll.at(1).Get();
    Character* unit = zone.charPoint.Get();
    // Compares presence with the table, so it also passes when no unit is expected and none
    // exists. The early return below covers that case before the pointer is used.
    ASSERT_EQ(unit != nullptr, c.createsUnit);
    if (!unit) {
        return;
    }
    EXPECT_EQ(unit->armyNumber, c.showsArmy ? 6 : 0);
    // The unit shares the zone's parent, so its local position is the position from the map, not
    // an offset from the zone.
    EXPECT_EQ(unit->transform().localPosition.XY(), Vector2(1.5f, -1.5f));
    EXPECT_EQ(unit->gameObject->Parent(), zone.gameObject->Parent()) << "the unit stands beside its zone";
}

INSTANTIATE_TEST_SUITE_P(Table, ZoneKinds,
                         ::testing::Values(KindCase{"None", false, false}, KindCase{"Bomb", false, false},
                                           KindCase{"ItemX3", false, false}, KindCase{"ItemX2", true, false},
                                           KindCase{"Trap", true, true}, KindCase{"MEnemy", true, true},
                                           KindCase{"Prisoner", true, true}, KindCase{"Boss", true, true}),
                         KindName);

class ZoneSetup : public ZoneFixture {};

TEST_F(ZoneSetup, PlaysTheLevelMusicAndMakesTheHero) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    EXPECT_EQ(sound->CurrentMusic(), 1);
    Character* hero = Zone().user.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isUser);
    EXPECT_EQ(hero->armyNumber, 9);
    EXPECT_EQ(Zone().heroArmy, 9);
    // An army of 9 brings no soldier figures with it at the start.
    EXPECT_TRUE(hero->lstCharChildUser.empty());
}

TEST_F(ZoneSetup, TheTutorialHandShowsEachLooseHeadItsPillarUntilTheRopeIsTied) {
    nlohmann::json map = ZoneMap();
    map["tutorial"] = true;
    ASSERT_TRUE(PlayZone(map));
    GameObject* hand = Zone().tutorial.Get();
    ASSERT_NE(hand, nullptr);
    Vector3 start = hand->transform.Position();
    // Distances are compared instead of exact places, so the test does not depend on the speed of
    // the glide.
    Run(0.7);
    Vector3 halfway = hand->transform.Position();
    EXPECT_LT(Vector3::Distance(halfway, SnapOf(0)), Vector3::Distance(start, SnapOf(0)))
        << "it glides towards the hint's pillar";
    // This spot is more than two units from the nearest pillar's snap point. Later checks read
    // where Head(1) is at that moment, so they hold wherever this release leaves it.
    DragHead(1, {1.5f, -2.0f, 0});
    EXPECT_TRUE(hand->activeSelf()) << "a release off every pillar releases nothing";
    DragHead(0, SnapOf(0));
    Frames(1);
    EXPECT_TRUE(hand->activeSelf());
    // The small tolerance leaves room for the hand having already begun its next glide.
    EXPECT_NEAR(Vector3::Distance(hand->transform.Position(), Head(1).transform().Position()), 0, 0.05f)
        << "with head 1 tied the hand starts again from head 2";
    Run(0.7);
    EXPECT_LT(Vector3::Distance(hand->transform.Position(), SnapOf(1)),
              Vector3::Distance(Head(1).transform().Position(), SnapOf(1)))
        << "towards head 2's pillar";
    DragHead(1, SnapOf(1));
    // DragHead runs one frame after the release, and by then the hand must be hidden.
    EXPECT_FALSE(hand->activeSelf());
}

TEST(ZoneFileTutorial, NeedsAHint) {
    nlohmann::json map = ZoneMap();
    map["tutorial"] = true;
    // Only the hint goes, and the same map with it loads in the tutorial test above, so the
    // refusal comes from the missing hint.
    map.erase("hint");
    EXPECT_FALSE(ZoneLevelFile::Parse(map, "test").has_value());
}

TEST_F(ZoneSetup, WithSeveralHeroZonesTheLastOneIsTheHero) {
    nlohmann::json map = ZoneMap();
    map["zones"].push_back(ZoneJson("User", 20, 2.0f, -2.6f));
    std::optional<ZoneLevelData> data = ZoneLevelFile::Parse(map, "two heroes");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->heroZones, 2);
    ASSERT_TRUE(PlayZone(map));
    // The hero zones are entries 0 and 1. Both the unit and its army of 20 must come from entry 1,
    // so that the figure on the map and the number used in fights agree.
    EXPECT_EQ(Zone().user.Get(), Zone().lstZoneAll[1]->charPoint.Get());
    EXPECT_EQ(Zone().heroArmy, 20);
}

TEST_F(ZoneSetup, AChaserActiveTwiceIsListedOnceAndKeepsOneHandler) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    Chaser& chaser = ChaserAt(0);
    // Switching off takes the search handler from 1 to 0 but leaves the list at 1. Switching on
    // again must bring the handler back to 1 without adding a second list entry; a doubled handler
    // would run the follow step twice for each search.
    chaser.gameObject->SetActive(false);
    EXPECT_EQ(chaser.ai->BeforeSearchCount(), 0u) << "the handler goes with the chaser";
    EXPECT_EQ(Zone().aiArr.size(), 1u) << "an inactive chaser stays listed";
    chaser.gameObject->SetActive(true);
    EXPECT_EQ(Zone().aiArr.size(), 1u);
    EXPECT_EQ(chaser.ai->BeforeSearchCount(), 1u);
}

TEST_F(ZoneSetup, AReleaseSkipsDestroyedChasersAndReachesInactiveOnes) {
    nlohmann::json map = ZoneMap();
    map["chasers"].push_back(ZoneJson("MEnemy", 2, -2.0f, 2.5f));
    map["chasers"].push_back(ZoneJson("MEnemy", 3, 2.0f, 2.5f));
    ASSERT_TRUE(PlayZone(map));
    // The three chasers are now one destroyed, one inactive and one active. The destroyed one
    // leaves an empty reference in slot 0, so the others keep indices 1 and 2, and code that walks
    // the list must check each entry.
    Destroy(ChaserAt(0).gameObject);
    Frames(1);
    Chaser& resting = ChaserAt(1);
    resting.gameObject->SetActive(false);
    // Taken just before the release, so that the difference counts only the search the release
    // starts.
    int searches = resting.ai->Searches();
    Zone().CheckTarGet();
    EXPECT_FALSE(Zone().aiArr[0]);
    EXPECT_TRUE(resting.isFind);
    EXPECT_EQ(resting.target.Get(), Zone().user->gameObject);
    EXPECT_EQ(resting.ai->Searches(), searches + 1);
    EXPECT_TRUE(ChaserAt(2).isFind);
}

TEST_F(ZoneSetup, AChaserFollowsTheHeroAndKeepsItsLastDestinationWhenHeGoes) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    Chaser& chaser = ChaserAt(0);
    EXPECT_FALSE(chaser.ai->Destination()) << "a waiting chaser has nowhere to go";
    Zone().CheckTarGet();
    GameObject* hero = Zone().user->gameObject;
    hero->transform.SetPosition({1.0f, -2.0f, 0});
    // Called directly, with no frame between the hero's move and the search, so the new
    // destination can only come from the step that runs before the search.
    chaser.ai->SearchPath();
    EXPECT_EQ(*chaser.ai->Destination(), Vector2(1.0f, -2.0f)) << "the follow step runs before the search";
    Destroy(hero);
    // The frame lets the destruction take effect. The next search then has no hero to follow and
    // must keep the old destination instead of clearing it.
    Frames(1);
    chaser.ai->SearchPath();
    EXPECT_EQ(*chaser.ai->Destination(), Vector2(1.0f, -2.0f));
}

}  // namespace
}  // namespace zx::test
