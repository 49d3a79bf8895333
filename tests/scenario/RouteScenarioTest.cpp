// Whole route levels played through taps: in a game session of our own, and through the headless binary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "app/automation/CommandSet.h"
#include "app/automation/StateDump.h"
#include "engine/canvas/Screen.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "tests/common/RunZorvex.h"
#include "ui/UIController.h"

namespace zx {
namespace {

using nlohmann::json;

// From the main menu into the stored level.
constexpr const char* kPlay = "click BtnStart\nwait 0.5\n";
// Level 2: start 3; point 1 an enemy of 8, point 2 a prisoner of 6, point 3 the boss of 15.
constexpr const char* kWinningRoute = "tap-point 2\nwait 3\ntap-point 1\nwait 6\ntap-point 3\nwait 9\n";
// Point 1 first sets 3 against 8 and loses. The winning route frees the prisoner first: 3 + 6 = 9
// beats 8, and 9 + 8 = 17 beats the boss's 15.
constexpr const char* kLosingRoute = "tap-point 1\nwait 7\n";

// Runs the game inside the test process, so tests can read singletons such as GameManager::Ins
// directly as well as the state dump. SetUp builds session, commands and context in that order;
// Script then drives them with the text commands the binary takes.
class RouteSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size is static state, so it is set before the session is built.
        Screen::width = 1080;
        Screen::height = 1920;
        options.headless = true;
        options.dataDir = dir.Path();
        // A fixed seed keeps the runs repeatable.
        options.seed = 3;
        options.seedGiven = true;
        // No interstitial covers the map: these runs are about the route, not the ad policy.
        options.prefs = {{"Level", "2"}, {"LevelMax", "2"}, {"RemoveAds", "1"}};
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        commands = BuildCommandSet();
        context = std::make_unique<ScriptContext>(*session);
        // The first frames bring up the home scene, and with it the GameManager that the tests
        // dereference.
        context->RunFrames(3);
        ASSERT_NE(GameManager::Ins, nullptr) << "the home scene makes the GameManager";
    }
    void TearDown() override {
        // The context was built on a reference to the session, so it has to go first. Both resets
        // also work on null pointers, which matters because TearDown runs even when an ASSERT in
        // SetUp has failed.
        context.reset();
        session.reset();
    }

    // Can be called several times in one test; each call goes on from where the last one left the
    // game.
    void Script(const std::string& text) {
        // The whole text is parsed before any command runs, so a script with a bad line does
        // nothing at all. The ASSERT leaves only this helper; the calling test carries on.
        auto parsed = ParseScript(text, commands.Table());
        ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
        for (const ScriptLine& line : std::get<std::vector<ScriptLine>>(parsed)) {
            (*commands.Find(line.verb))(*context, line);
        }
    }

    // Declared first and so destroyed last, after the session that keeps its data in this folder.
    test::TempDir dir;
    RunOptions options;
    std::unique_ptr<GameSession> session;
    CommandSet commands;
    std::unique_ptr<ScriptContext> context;
};

TEST_F(RouteSessionTest, LevelTwoIsWonThroughTapsAlone) {
    Script(kPlay);
    ASSERT_NE(LevelController::Ins, nullptr);
    EXPECT_EQ(GameManager::Ins->curLevel, 2);
    Script(kWinningRoute);
    json state = StateDump::Collect();
    EXPECT_EQ(state["level"]["mode"], "route");
    EXPECT_EQ(state["level"]["result"], "won");
    // Each beaten or freed group joins the hero: 3 at the start, 6 freed, then 8 and 15 beaten, 32
    // in all.
    EXPECT_EQ(state["hero"]["army"], 3 + 6 + 8 + 15);
    EXPECT_EQ(state["hero"]["figures"], 2);
    EXPECT_EQ(state["camera"]["size"], 2.0);
    EXPECT_EQ(state["music"]["id"], 1);
    EXPECT_EQ(state["sounds"]["7"], 1);
}

TEST_F(RouteSessionTest, LevelTwoIsLostByFightingTheStrongerEnemyFirst) {
    Script(kPlay);
    Script(kLosingRoute);
    json state = StateDump::Collect();
    EXPECT_EQ(state["level"]["result"], "lost");
    EXPECT_EQ(state["hero"]["army"], 3);
    EXPECT_EQ(state["level"]["cur"], 2);
    EXPECT_EQ(state["lives"]["count"], 4);
    // Accepts 0:09:50 to 0:09:59, because the exact second depends on when within the 7 second
    // wait the fight ended.
    EXPECT_THAT(state["lives"]["timer"].get<std::string>(), ::testing::MatchesRegex("0:09:5[0-9]"));
}

TEST_F(RouteSessionTest, TapPointOutsideTheLevelDoesNothing) {
    // No level is open yet, so the command has to cope with a null LevelController.
    Script("tap-point 5\ntap-point 0\n");
    EXPECT_EQ(LevelController::Ins, nullptr);
    Script(kPlay);
    Script("tap-point 99\ntap-point -1\ntap-point 3\nwait 1\n");
    EXPECT_EQ(StateDump::Collect()["level"]["result"], "playing");
}

TEST_F(RouteSessionTest, HintButtonShowsOnTemplateLevelsOnly) {
    Script(kPlay);
    ASSERT_NE(UIController::Ins, nullptr);
    // The list sits on both sides of each change of mode: 20 and 21, 40 and 41, 47 and 48. Level 2
    // comes last to show that the button returns after a board level has hidden it.
    for (int level : {20, 21, 40, 41, 47, 48, 2}) {
        SCOPED_TRACE(level);
        GameManager::Ins->LoadLevel(level);
        context->RunFrames(2);
        // Holds for the listed levels only. Levels 42 to 46 belong to the zone chapter too, so
        // adding one of them means changing this line and the zone line below.
        bool board = level >= 21 && level != 41 && level != 47 && level != 2;
        ASSERT_TRUE(UIController::Ins->btnHint);
        EXPECT_EQ(UIController::Ins->btnHint->activeSelf(), !board);
        bool zone = level == 41 || level == 47;
        EXPECT_EQ(StateDump::Collect()["level"]["mode"], board ? "board" : zone ? "zone" : "route");
    }
}

// The real binary on level 2 with ads removed, from the main menu's Play button to the end of the level.
json RunBinary(const std::string& route) {
    test::TempDir dir;
    test::RunResult run = test::RunZorvex(
        dir, std::string("wait 0.5\n") + kPlay + route,
        {"--seed", "5", "--pref", "Level=2", "--pref", "LevelMax=2", "--pref", "RemoveAds=1"});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers therefore check that the state is an object before they index it.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.state;
}

TEST(RouteBinary, PlayButtonToTheWinOfLevelTwo) {
    json state = RunBinary(kWinningRoute);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["level"]["result"], "won");
    EXPECT_EQ(state["hero"]["army"], 32);
    EXPECT_EQ(state["sounds"]["7"], 1);
}

TEST(RouteBinary, PlayButtonToTheLossOfLevelTwo) {
    json state = RunBinary(kLosingRoute);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["level"]["result"], "lost");
    EXPECT_EQ(state["level"]["cur"], 2);
}

}  // namespace
}  // namespace zx
