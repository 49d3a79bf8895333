// Encounters: the army rule of each kind, when the level ends, the sounds, the tutorial step and the boss
// camera.
#include <limits>

#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;
using R = LevelController::Result;

// Plays one encounter at a time on a tiny three-point map and checks the army, the figures, the
// sounds and the result at chosen moments. Meet builds the map and taps the encounter; Run then
// moves time to just before or just after an event, which pins down when it happens. The hero
// walks one unit in 0.4 s, so the times count from the tap and include 0.8 s of walking. Tests
// with several cases either rebuild the whole fixture or destroy the level between them.
class RouteEncounterTest : public RouteFixture {
  protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
    }
    // The hero at (0, -2), the encounter at (0, 0) 2 units away (0.8 s), and beyond it a weak enemy so that a
    // survived encounter leaves a road open.
    void Meet(const std::string& kind, int hero, int army, int levelNumber = 5) {
        Play({{"points",
               {PointJson("User", hero, 0, -2, {1}), PointJson(kind, army, 0, 0, {0, 2}),
                PointJson("MEnemy", std::numeric_limits<int>::min(), 0, 2, {1})}}},
             levelNumber);
        TapPoint(1);
    }
    int Army() const { return Hero()->armyNumber; }
    size_t Figures() const { return Hero()->lstCharChildUser.size(); }
    // An id that has not been played is missing from the counts, so it is reported as 0 instead of
    // being looked up with at, which would throw.
    int Played(int id) const {
        auto it = sound->PlayCounts().find(id);
        return it == sound->PlayCounts().end() ? 0 : it->second;
    }
};

// A fight is won only with the larger army, so 10 against 10 is lost, while 11 against 10 wins and
// adds up to 21. A trap adds its signed number, and the level is lost when that leaves 0, as 3 - 3
// does. In this table a beaten minor enemy or a prisoner adds one figure; a boss, an item or a
// trap adds none.
TEST_F(RouteEncounterTest, ArmyRuleOfEachEncounter) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* kind;
        int hero, army;
        int wantArmy;
        size_t wantFigures;
        R wantResult;
        double settle;  // seconds after the tap by which the outcome is final
    };
    // The last three rows go past the int limit: kMax - 1 + 5, twice 2^30 + 1, and kMax plus kMax
    // - 1 all have to stop at kMax.
    const Case cases[] = {
        {"MEnemy", 10, 10, 10, 0, R::Lost, 7},
        {"MEnemy", 11, 10, 21, 1, R::Playing, 7},
        {"Boss", 5, 4, 9, 0, R::Won, 8},
        {"Boss2", 4, 4, 4, 0, R::Lost, 8},
        {"Boss3", 6, 4, 10, 0, R::Won, 8},
        {"ItemX2", 7, 0, 14, 0, R::Playing, 4},
        {"Prisoner3", 14, 3, 17, 1, R::Playing, 4},
        {"Trap", 3, -3, 0, 0, R::Lost, 6},
        {"Trap", 3, -2, 1, 0, R::Playing, 3},
        {"Trap", 3, 4, 7, 0, R::Playing, 3},
        // Army numbers stop at the 32-bit limit instead of wrapping round.
        {"Prisoner", kMax - 1, 5, kMax, 1, R::Playing, 4},
        {"ItemX2", (1 << 30) + 1, 0, kMax, 0, R::Playing, 4},
        {"MEnemy", kMax, kMax - 1, kMax, 1, R::Playing, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.hero) + " vs " + std::to_string(c.army));
        // Each row starts from a new engine, so sequences and results of the row before cannot
        // reach it.
        TearDown();
        SetUp();
        Meet(c.kind, c.hero, c.army);
        Run(c.settle);
        EXPECT_EQ(Army(), c.wantArmy);
        EXPECT_EQ(Figures(), c.wantFigures);
        EXPECT_EQ(Result(), c.wantResult);
        // After a survived encounter the hero holds the point, and the point counts as a User
        // point from then on.
        if (c.wantResult == R::Playing) {
            EXPECT_TRUE(Point(1)->userPassed);
            EXPECT_TRUE(Point(1)->hasUser);
            EXPECT_EQ(Point(1)->type, TypePoint::User);
            // The point is joined to 0 and 2, but only the road onward keeps an arrow; the way
            // back is closed.
            EXPECT_EQ(Point(1)->lstArrow.size(), 1u);
            EXPECT_TRUE(Point(2)->TouchAreaOn());
        }
    }
}

TEST_F(RouteEncounterTest, MinorFightTimingSoundsAndTheBeatenEnemy) {
    Meet("MEnemy", 11, 10);
    // This is 2.7 s after arrival, just short of the decision at 2.8 s. The later step of 0.2 s
    // crosses it.
    Run(0.8 + 0.3 + 2.4);
    EXPECT_EQ(Army(), 11) << "the fight is decided 2.8 s after arrival";
    EXPECT_EQ(Played(13), 1);
    // One of three sounds is played for the clash, so the sum is checked and not a particular id.
    EXPECT_EQ(Played(0) + Played(1) + Played(2), 1);
    Run(0.2);
    EXPECT_EQ(Army(), 21);
    Character* enemy = Point(1)->charPoint.Get();
    EXPECT_FALSE(enemy->numberBox->activeSelf());
    EXPECT_TRUE(enemy->gameObject->activeSelf());
    EXPECT_EQ(Played(8), 0);
    // Now 3.9 s after arrival: the beaten enemy has gone and its sound has played. Right after the
    // decision only its number box was hidden.
    Run(1);
    EXPECT_FALSE(enemy->gameObject->activeSelf());
    EXPECT_EQ(Played(8), 1);
    EXPECT_EQ(Figures(), 1u);
}

TEST_F(RouteEncounterTest, LostFightShowsTheLoseScreenTwoSecondsAfterTheDecision) {
    Meet("MEnemy", 10, 10);
    // The decision falls at 0.8 + 2.8 = 3.6 s, so the loss is due at 5.6 s. The checks that follow
    // stand at 5.5 s and 5.7 s.
    Run(0.8 + 2.8 + 0.1);
    EXPECT_FALSE(Hero()->numberBox->activeSelf());
    Run(1.8);
    EXPECT_EQ(Result(), R::Playing);
    Run(0.2);
    EXPECT_EQ(Result(), R::Lost);
}

TEST_F(RouteEncounterTest, BossWinComesTwoSecondsAfterTheDecisionWithTheCameraZoomedOnTheBoss) {
    Meet("Boss", 5, 4);
    // 4.3 s after the tap, of which 0.8 s is walking. The win is due 2 s later, at 6.3 s, and the
    // result is read at 6.2 s and 6.4 s.
    double decision = 0.8 + 1 + 2.5;
    Run(decision + 1.9);
    EXPECT_EQ(Army(), 9);
    EXPECT_EQ(Result(), R::Playing);
    EXPECT_EQ(Played(6), 1);
    EXPECT_EQ(Played(7), 1);
    EXPECT_EQ(Played(8), 1);
    // The level is decided: no move may start while the win screen comes up.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Point(i)->TouchAreaOn());
    }
    Run(0.2);
    EXPECT_EQ(Result(), R::Won);
    Camera& camera = engine->MainCamera();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 2);
    Vector3 boss = Point(1)->transform().Position();
    EXPECT_NEAR(camera.position.x, boss.x, 1e-4);
    EXPECT_NEAR(camera.position.y, boss.y, 1e-4);
    EXPECT_FLOAT_EQ(camera.position.z, -10);
    EXPECT_TRUE(Point(1)->charPoint->gameObject->activeSelf()) << "the beaten boss stays in view";
    EXPECT_EQ(Figures(), 0u);

    // The zoom of a won boss fight must not carry over, so the next load has to restore both size
    // and position.
    manager->LoadLevel(2);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
    EXPECT_EQ(camera.position, Vector3(0, 0, -10));
}

TEST_F(RouteEncounterTest, LethalTrapLosesThreeSecondsLater) {
    Meet("Trap", 3, -3);
    // Just past the arrival at 0.8 s, because a trap acts at once. The loss is due at 3.8 s; the
    // result is read at 3.65 s and 3.95 s.
    Run(0.85);
    EXPECT_EQ(Army(), 0);
    EXPECT_EQ(Played(10), 1);
    EXPECT_FALSE(Point(1)->charPoint->numberBox->activeSelf());
    EXPECT_TRUE(Point(1)->charPoint->gameObject->activeSelf()) << "the trap stays visible";
    Run(2.8);
    EXPECT_EQ(Result(), R::Playing);
    Run(0.3);
    EXPECT_EQ(Result(), R::Lost);
}

TEST_F(RouteEncounterTest, FourFiguresStayFourWhenAPrisonerJoins) {
    Meet("Prisoner", 5, 3);
    // Brings the hero to four figures while he is still walking. The prisoner then adds 3 to the
    // army, 5 + 3 = 8, but no fifth figure.
    Hero()->AddChildUser(4, GameManager::Ins->msoldier);
    EXPECT_EQ(Figures(), 4u);
    Run(4);
    EXPECT_EQ(Army(), 8);
    EXPECT_EQ(Figures(), 4u);
}

TEST_F(RouteEncounterTest, BeatingTheMinorEnemyShowsTheSecondTutorialStepOnLevelOneOnly) {
    json map = {{"points",
                 {PointJson("User", 5, 0, -2, {1}), PointJson("MEnemy", 3, 0, 0, {0, 2}),
                  PointJson("Boss", 7, 0, 2, {1})}},
                {"tutorial", {{{"pos", {0, 0}}}, {{"pos", {0, 2}}}}}};
    // The same map runs as level 1 and as level 2, so the level number alone decides whether the
    // second step appears. The first step is hidden by the tap in both.
    for (int levelNumber : {1, 2}) {
        SCOPED_TRACE(levelNumber);
        TearDown();
        SetUp();
        Play(map, levelNumber);
        auto& steps = LevelController::Ins->lstTut;
        TapPoint(1);
        EXPECT_FALSE(steps[0]->activeSelf());
        // Long enough for the walk and the whole minor fight, after which the second step may
        // show.
        Run(6);
        EXPECT_EQ(steps[1]->activeSelf(), levelNumber == 1);
        if (levelNumber == 1) {
            TapPoint(2);
            EXPECT_FALSE(steps[1]->activeSelf());
        }
    }
}

// Points 1 and 2 each connect back to the start alone. Once point 1 is won no arrow leads on, and
// the boss cannot be reached, so the level ends as lost although the army grew to 5 + 2 = 7.
TEST_F(RouteEncounterTest, DeadEndAfterAWinIsTheStuckLoss) {
    Play({{"points",
           {PointJson("User", 5, 0, -2, {1, 2}), PointJson("MEnemy", 2, -1, 0, {0}),
            PointJson("Boss", 3, 1, 0, {0})}}});
    TapPoint(1);
    // The road from (0, -2) to (-1, 0) is the square root of 5 long, about 2.24 units, which takes
    // roughly 0.89 s.
    double arrival = std::sqrt(5.0) * 0.4;
    Run(arrival + 3.8 + 0.1);
    EXPECT_EQ(Army(), 7);
    EXPECT_TRUE(Point(1)->lstArrow.empty());
    // The stuck loss comes 2 s after the fight has finished, 3.8 s after arrival. The result is
    // read 1.9 s and 2.2 s after that moment.
    Run(1.8);
    EXPECT_EQ(Result(), R::Playing);
    Run(0.3);
    EXPECT_EQ(Result(), R::Lost);
}

// What the player reads during a fight: two number boxes side by side that run down together as the armies
// clash, under the feet in a boss fight where the zoomed view's top bar would cover them.
TEST_F(RouteEncounterTest, FightNumbersStandApartAndRunDownTogether) {
    struct Case {
        const char* kind;
        int hero, army;
        double at;  // seconds after the tap: the clash is over, the decision not yet made
        const char *heroShows, *enemyShows;
        bool underFeet;
    };
    // Both boxes lose the smaller army: 11 against 10 shows 1 and 0, and 3 against 8 shows 0 and
    // 5. The reading times lie 0.3 s before the decision, at 3.6 s for a minor fight and 4.3 s for
    // a boss, after which the numbers change again.
    const Case cases[] = {
        {"MEnemy", 11, 10, 3.3, "1", "0", false},
        {"MEnemy", 10, 10, 3.3, "0", "0", false},
        {"Boss", 5, 4, 4.0, "1", "0", true},
        {"Boss", 3, 8, 4.0, "0", "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.hero) + " vs " + std::to_string(c.army));
        Meet(c.kind, c.hero, c.army);
        Run(c.at);
        Character* enemy = Point(1)->charPoint.Get();
        ASSERT_TRUE(enemy);
        EXPECT_EQ(Hero()->txtArmyNum->text, c.heroShows);
        EXPECT_EQ(enemy->txtArmyNum->text, c.enemyShows);
        Vector3 heroBox = Hero()->numberBox->transform.Position();
        Vector3 enemyBox = enemy->numberBox->transform.Position();
        // A box reaches 0.375 units to each side at scale 1, so the two centres must be at least
        // the sum of both scaled half widths apart.
        float halfWidths = 0.375f * (Hero()->transform().localScale.x + enemy->transform().localScale.x);
        EXPECT_GE(std::abs(heroBox.x - enemyBox.x), halfWidths) << "the boxes overlap";
        float pointY = Point(1)->transform().Position().y;
        EXPECT_EQ(heroBox.y < pointY, c.underFeet);
        EXPECT_EQ(enemyBox.y < pointY, c.underFeet);
        // Removes this level and gives the engine a frame to finish doing so, since the next case
        // builds its own in the same engine.
        Destroy(level);
        Frames(1);
    }
}

}  // namespace
}  // namespace zx::test
