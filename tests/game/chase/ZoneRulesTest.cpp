// How a zone level is decided: what zones do to the chasers that cross them, the fights at the hero, the
// win, the stuck loss, and the events the screens follow.
#include <gtest/gtest.h>

#include "tests/game/chase/ZoneFixture.h"

namespace zx::test {
namespace {

// Plays whole levels from the fixture map and reads the outcome from the level's result, the
// hero's army and the won and lost events. A table first puts one extra zone in the chaser's way;
// the single tests then vary the order of chasers, the boss, the rope, bombs and the grid. Chasers
// wait until they are released, either by a direct CheckTarGet call or by dragging both rope heads
// to pillars. After that RunToEnd steps frames until the result is no longer Playing or its time
// is up.
struct CrossingCase {
    const char* name;
    const char* kind;
    int army;
    int chaserAfter;  // the chaser's army once it crossed the zone; 0 when the zone beat it
    bool won;
    int heroAfter;
};

std::string CrossingName(const ::testing::TestParamInfo<CrossingCase>& info) {
    return info.param.name;
}

class ZoneCrossing : public ZoneFixture, public ::testing::WithParamInterface<CrossingCase> {};

// The chaser (4) runs straight down through the gap onto the hero (9) and crosses the zone on the way.
TEST_P(ZoneCrossing, ActsOnTheChaserAndDecidesTheFight) {
    const CrossingCase& c = GetParam();
    nlohmann::json map = ZoneMap();
    // The hero's zone is entry 0, so this one becomes lstZoneAll[1]. At y = -0.6 it lies between
    // the gap at 0.5 and the hero at -2.6.
    map["zones"].push_back(ZoneJson(c.kind, c.army, 0, -0.6f));
    ASSERT_TRUE(PlayZone(map));
    Zone().CheckTarGet();
    Chaser& chaser = ChaserAt(0);
    // Stops on the frame the zone is used, so the chaser's army is read after the crossing but
    // before the fight with the hero. The 600 frames bound the wait if the chaser never gets
    // there.
    for (int i = 0; i < 600 && !Zone().lstZoneAll[1]->isUsed; ++i) {
        Frames(1);
    }
    ASSERT_TRUE(Zone().lstZoneAll[1]->isUsed) << "the chaser never crossed the zone";
    // In the table 0 means beaten, so the state is checked then and the army number is not.
    if (c.chaserAfter == 0) {
        EXPECT_EQ(chaser.state, Chaser::State::Beaten);
    } else {
        EXPECT_EQ(chaser.armyNumber, c.chaserAfter);
    }
    RunToEnd();
    EXPECT_EQ(Zone().result, c.won ? ChaseLevel::Result::Won : ChaseLevel::Result::Lost);
    EXPECT_EQ(Zone().heroArmy, c.heroAfter);
}

// The chaser starts with 4 and the hero with 9, who must be strictly stronger and then gains the
// army he beat. Prisoners make 4 + 5 = 9, a tie, and he loses. The double makes 8, so he wins with
// 9 + 8 = 17; the triple makes 12 and beats him. A trap of -10 would leave 4 - 10, below zero, so
// the chaser falls there, and the level is won with the hero still at 9 because no fight took
// place.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneCrossing,
    ::testing::Values(CrossingCase{"PrisonersJoinTheChaserAndATieLoses", "Prisoner", 5, 9, false, 9},
                      CrossingCase{"AnEnemyOnAZoneJoinsToo", "MEnemy", 2, 6, true, 15},
                      CrossingCase{"TheDoubleIsBeatableByAStrongerHero", "ItemX2", 0, 8, true, 17},
                      CrossingCase{"TheTripleOutgrowsTheHero", "ItemX3", 0, 12, false, 9},
                      CrossingCase{"ATrapWeakensTheChaser", "Trap", -2, 2, true, 11},
                      CrossingCase{"ATrapTakingTheWholeArmyBeatsIt", "Trap", -10, 0, true, 9},
                      CrossingCase{"ABombBeatsTheChaser", "Bomb", 0, 0, true, 9}),
    CrossingName);

class ZoneRules : public ZoneFixture {
  protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        // PlayZone hands this number to Begin, so it has to be set before a test calls it. It
        // differs from the fixture's 41, which shows that the events carry the number given and
        // not a fixed one.
        levelNumber = 44;
        manager->OnLevelWon.Subscribe([this](int n) { wonLevels.push_back(n); });
        manager->OnLevelLost.Subscribe([this](int n) { lostLevels.push_back(n); });
    }
    std::vector<int> wonLevels;
    std::vector<int> lostLevels;
};

TEST_F(ZoneRules, ChasersArriveInPathOrderAndEachWinAddsTheirArmy) {
    nlohmann::json map = ZoneMap();
    // The chaser with 3 stands nearer and fights first. The hero then has 12, enough for the 11
    // that would have beaten his starting 9.
    map["chasers"] = {ZoneJson("MEnemy", 3, 0, 1.2f), ZoneJson("MEnemy", 11, 0, 2.8f)};
    ASSERT_TRUE(PlayZone(map));
    Zone().CheckTarGet();
    RunToEnd();
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Won);
    EXPECT_EQ(Zone().heroArmy, 9 + 3 + 11);
    EXPECT_EQ(wonLevels, std::vector<int>{44});
    EXPECT_TRUE(lostLevels.empty());
}

TEST_F(ZoneRules, AStrongerChaserFirstLosesTheLevel) {
    nlohmann::json map = ZoneMap();
    // The same armies in swapped places: 11 meets the hero while he still has 9.
    map["chasers"] = {ZoneJson("MEnemy", 11, 0, 1.2f), ZoneJson("MEnemy", 3, 0, 2.8f)};
    ASSERT_TRUE(PlayZone(map));
    Zone().CheckTarGet();
    RunToEnd();
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Lost);
    EXPECT_EQ(lostLevels, std::vector<int>{44});
    EXPECT_TRUE(wonLevels.empty());
}

TEST_F(ZoneRules, BeatingTheBossWinsWithChasersStillOnTheWay) {
    nlohmann::json map = ZoneMap();
    // Had the level waited for the second chaser, its 50 would have beaten the hero's 9 + 2 = 11.
    // The win therefore shows that the boss alone decides.
    map["chasers"] = {ZoneJson("Boss", 2, 0, 1.2f), ZoneJson("MEnemy", 50, -2.5f, 2.8f)};
    ASSERT_TRUE(PlayZone(map));
    Zone().CheckTarGet();
    RunToEnd();
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Won);
    EXPECT_NE(ChaserAt(1).state, Chaser::State::Beaten);
}

TEST_F(ZoneRules, RopeAcrossTheOnlyGapLosesOnceNoChaserCanReachTheHero) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    // The two walls leave only the space between pillars 0 and 1, and the rope closes it. There is
    // no CheckTarGet call here, since tying both heads is what sets the chasers off.
    FixRope(0, 1);
    Run(1.0);
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Playing) << "a short grace for the player";
    EXPECT_TRUE(ChaserAt(0).ai->PathFailed());
    // The level was still open after one second, so the loss has to come within the next three.
    RunToEnd(3);
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Lost);
    EXPECT_TRUE(Logged("no chaser can reach the hero"));
}

TEST_F(ZoneRules, MovingTheRopeAwayInTheGraceReopensTheWay) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    FixRope(0, 1);
    Run(0.5);
    // Half a second is inside the grace, which the test above shows to last longer than one
    // second. The rope now runs from pillar 0 down to pillar 2 on the left and leaves the gap
    // free.
    DragHead(1, SnapOf(2));
    RunToEnd();
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Won);
}

TEST_F(ZoneRules, ABombsBlastBreaksTheStonesNearItOnly) {
    nlohmann::json map = ZoneMap();
    map["zones"].push_back(ZoneJson("Bomb", 0, 0, -0.6f));
    // The bomb is at (0, -0.6). The first stone is 0.7 away from it, the second more than 3.
    map["stones"] = {{0.7f, -0.6f}, {-2.4f, -2.9f}};
    ASSERT_TRUE(PlayZone(map));
    Zone().CheckTarGet();
    RunToEnd();
    // RunToEnd stops on the very frame that decides the level, so two more frames run before the
    // stones are read.
    Frames(2);
    EXPECT_FALSE(Zone().lstStone[0]->gameObject->activeSelf());
    EXPECT_TRUE(Zone().lstStone[1]->gameObject->activeSelf());
}

// Cells wider than the arrival distance: a chaser standing still in the hero's cell, a cell's width from
// him, has no step left to take on the grid.
TEST_F(ZoneRules, AChaserAtRestInTheHerosCellArrivesAndTheFightResolves) {
    // The corner cell covers x from -2.8 to -1.4 and y from -3.3 to -1.9. The hero stands at its
    // centre in the first pass and on its right edge in the second, about 0.9 and 0.6 from the
    // chaser.
    for (float offset : {0.0f, 0.7f}) {
        nlohmann::json map = ZoneMap();
        map["grid"] = {{"origin", {-2.8, -3.3}}, {"cols", 4}, {"rows", 5}, {"cell", 1.4}};
        map["walls"] = nlohmann::json::array();
        map["zones"] = {ZoneJson("User", 9, -2.1f + offset, -2.6f)};
        map["chasers"] = {ZoneJson("MEnemy", 4, -1.45f, -2.0f)};
        ASSERT_TRUE(PlayZone(map));
        Zone().CheckTarGet();
        RunToEnd(10);
        EXPECT_EQ(Zone().result, ChaseLevel::Result::Won) << "hero at offset " << offset;
        EXPECT_EQ(Zone().heroArmy, 13);
        // Zone() reads the one shared ChaseLevel::Ins, so the first level is removed before the
        // next pass builds another.
        Destroy(level);
        Frames(1);
    }
}

TEST_F(ZoneRules, NothingIsDecidedBeforeTheRelease) {
    ASSERT_TRUE(PlayZone(ZoneMap()));
    Run(3);
    EXPECT_EQ(Zone().result, ChaseLevel::Result::Playing);
    // Compared exactly: a waiting chaser must not drift, even slightly.
    EXPECT_EQ(ChaserAt(0).transform().Position().XY(), Vector2(0, 2.5f));
}

}  // namespace
}  // namespace zx::test
