// Board levels through the real binary: the first board won with the whole column, lost with part of it,
// and a tap that is taken back; then the next board level waits for its own press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

std::vector<std::string> AnalyticsNames(const RunResult& run) {
    std::vector<std::string> names;
    for (const auto& event : run.events) {
        if (event.value("dest", "") == "analytics") {
            names.push_back(event.value("name", ""));
        }
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Board 21 is a column of 4, 3 and 5 against a boss of 9.
TEST(BoardScenario, TheWholeColumnBeatsTheBossOfTheFirstBoard) {
    TempDir dir;
    RunResult run = RunZorvex(dir,
                              std::string(kLaunchAndPlay) +
                                  "press-button 0\nenter-button 1\nenter-button 2\nwait 0.5\nrelease\n"
                                  "wait 8.9\n",
                              kFirstBoard);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& board = run.state["board"];
    ASSERT_TRUE(board.is_object()) << run.state.dump(2);
    EXPECT_EQ(board["path"], nlohmann::json({0, 1, 2}));
    EXPECT_EQ(board["armyUser"], 12);
    EXPECT_EQ(board["armyBoss"], 9);
    EXPECT_EQ(board["totalCanTake"], 12);
    // The clash took the boss's 9 off the hero's number; the 3 that survive are what it shows.
    EXPECT_EQ(board["txtArmyUser"], "3");
    EXPECT_EQ(board["isComplete"], true);
    EXPECT_FLOAT_EQ(board["heroScale"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(board["fill"].get<float>(), 1);
    // 8.9 s after the release: the fight is still on.
    EXPECT_EQ(run.state["screens"]["win"], false);
    EXPECT_FALSE(Has(AnalyticsNames(run), "WinLevel_21"));

    RunResult won = RunZorvex(dir,
                              std::string(kLaunchAndPlay) +
                                  "press-button 0\nenter-button 1\nenter-button 2\nwait 0.5\nrelease\n"
                                  "wait 10.5\n",
                              kFirstBoard);
    ASSERT_EQ(won.exitCode, 0) << won.output;
    // The counters move once the win screen has faded in.
    EXPECT_EQ(won.state["screens"]["win"], true) << won.state.dump(2);
    EXPECT_EQ(won.state["screens"]["lose"], false);
    EXPECT_EQ(won.state["prefs"]["Level"], 22);
    EXPECT_EQ(won.state["prefs"]["LevelMax"], 22);
    std::vector<std::string> names = AnalyticsNames(won);
    EXPECT_TRUE(Has(names, "StartLevel_21"));
    EXPECT_TRUE(Has(names, "WinLevel_21"));
}

TEST(BoardScenario, StoppingShortOfTheBossArmyLoses) {
    TempDir dir;
    RunResult run = RunZorvex(
        dir, std::string(kLaunchAndPlay) + "press-button 0\nenter-button 1\nwait 0.3\nrelease\nwait 9.2\n",
        kFirstBoard);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["board"]["path"], nlohmann::json({0, 1}));
    EXPECT_EQ(run.state["board"]["armyUser"], 7);
    EXPECT_EQ(run.state["screens"]["lose"], true) << run.state.dump(2);
    EXPECT_EQ(run.state["screens"]["win"], false);
    EXPECT_EQ(run.state["lives"]["count"], 4);
    EXPECT_EQ(run.state["prefs"]["Level"], 21);
    EXPECT_TRUE(Has(AnalyticsNames(run), "LoseLevel_21"));
}

TEST(BoardScenario, ATapOnTheStartIsTakenBackAndTheBoardPlaysOn) {
    TempDir dir;
    RunResult run = RunZorvex(dir,
                              std::string(kLaunchAndPlay) +
                                  "press-button 0\nwait 0.05\nrelease\nwait 1\n"
                                  "press-button 1\nenter-button 2\nrelease\nwait 1\n",
                              kFirstBoard);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& board = run.state["board"];
    EXPECT_EQ(board["path"], nlohmann::json::array()) << run.state.dump(2);
    EXPECT_EQ(board["armyUser"], 0);
    EXPECT_EQ(board["txtArmyUser"], "0");
    EXPECT_EQ(board["isComplete"], false);
    EXPECT_EQ(board["isChecking"], false);
    EXPECT_FLOAT_EQ(board["heroScale"].get<float>(), 0.3f);
    EXPECT_FLOAT_EQ(board["fill"].get<float>(), 0);
}

TEST(BoardScenario, ABoardLevelPastTheRouteLevelsLoadsItsOwnBoard) {
    TempDir dir;
    RunResult run = RunZorvex(dir, std::string(kLaunchAndPlay) + "wait 0.5\n",
                              {"--pref", "Level=48", "--pref", "LevelMax=48"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["level"]["mode"], "board");
    EXPECT_EQ(run.state["board"]["shown"], true);
    EXPECT_GT(run.state["board"]["buttons"].get<int>(), 3);
    EXPECT_GT(run.state["board"]["totalCanTake"].get<int>(), run.state["board"]["armyBoss"].get<int>());
    EXPECT_EQ(run.state["board"]["txtArmyBoss"], std::to_string(run.state["board"]["armyBoss"].get<int>()));
}

// Once the fighters have closed in, the boss swings its own looping blow, not the hero's first attack.
TEST(BoardScenario, TheBossAttacksWithItsOwnBlowOnceTheFightersMeet) {
    TempDir dir;
    RunResult run = RunZorvex(dir,
                              std::string(kLaunchAndPlay) +
                                  "press-button 0\nenter-button 1\nenter-button 2\nwait 0.5\nrelease\n"
                                  "wait 3.5\n",
                              kFirstBoard);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["board"]["bossAnimation"], "attack") << run.state["board"].dump(2);
}

// Board 25 (three rows of four, decoration at 1 and 5, starts at 8 and 10): a trail of two half-bars a
// step follows the path and its steps back; decoration shows no button face.
TEST(BoardScenario, ATrailFollowsThePathAndDecorationHasNoButtonFace) {
    TempDir dir;
    const std::vector<std::string> board25 = {"--pref", "Level=25", "--pref", "LevelMax=25"};
    RunResult drawn = RunZorvex(
        dir, std::string(kLaunchAndPlay) + "press-button 8\nenter-button 4\nenter-button 0\nwait 0.1\n",
        board25);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    EXPECT_EQ(drawn.state["board"]["path"], nlohmann::json({8, 4, 0}));
    EXPECT_EQ(drawn.state["board"]["trailBars"], 4);
    const nlohmann::json& faces = drawn.state["board"]["faces"];
    EXPECT_EQ(faces[1], nullptr);
    EXPECT_EQ(faces[5], nullptr);
    EXPECT_EQ(faces[9], "board_button_user");

    RunResult back = RunZorvex(
        dir, std::string(kLaunchAndPlay) + "press-button 8\nenter-button 4\nenter-button 0\nenter-button 4\n",
        board25);
    ASSERT_EQ(back.exitCode, 0) << back.output;
    EXPECT_EQ(back.state["board"]["path"], nlohmann::json({8, 4}));
    EXPECT_EQ(back.state["board"]["trailBars"], 2);
}

// Board 27's button 5 takes 3 soldiers away: it wears the danger face, its neighbours the usual one.
TEST(BoardScenario, AButtonThatTakesArmyAwayLooksUnlikeTheOthers) {
    TempDir dir;
    RunResult run =
        RunZorvex(dir, std::string(kLaunchAndPlay), {"--pref", "Level=27", "--pref", "LevelMax=27"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& faces = run.state["board"]["faces"];
    EXPECT_EQ(faces[5], "button_red");
    EXPECT_EQ(faces[4], "board_button_user");
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>());
}

// Board 21 (4, 3 and 5 against 9): the bar marks where 9 of 12 lies, the boss's number rides over the boss
// while the camera closes in, and the numbers run down as the fighters clash.
TEST(BoardScenario, TheBossNumberIsMarkedOnTheBarFollowsTheBossAndRunsDownInTheClash) {
    struct Case {
        const char* name;
        const char* path;
        const char *heroShows, *bossShows;
    };
    const Case cases[] = {
        {"won", "press-button 0\nenter-button 1\nenter-button 2\n", "3", "0"},
        {"lost", "press-button 0\nenter-button 1\n", "0", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult rest = RunZorvex(dir, std::string(kLaunchAndPlay) + c.path + "wait 0.1\n", kFirstBoard);
        ASSERT_EQ(rest.exitCode, 0) << rest.output;
        const nlohmann::json& atRest = rest.state["board"];
        EXPECT_FLOAT_EQ(atRest["markBossX"].get<float>(), 140) << "9 of 12 along a bar 560 wide";
        double restGap = Distance(atRest["bossLabelAt"], atRest["bossOnCanvas"]);

        RunResult fight =
            RunZorvex(dir, std::string(kLaunchAndPlay) + c.path + "release\nwait 4.7\n", kFirstBoard);
        ASSERT_EQ(fight.exitCode, 0) << fight.output;
        const nlohmann::json& zoomed = fight.state["board"];
        EXPECT_NEAR(fight.state["camera"]["size"].get<double>(), 4, 0.01);
        // The view closed in from 5 to 4, so the gap from the boss to its number grows by 5/4 and no more.
        EXPECT_NEAR(Distance(zoomed["bossLabelAt"], zoomed["bossOnCanvas"]), restGap * 1.25, 2);
        EXPECT_GT(zoomed["bossLabelAt"][1].get<double>(), zoomed["bossOnCanvas"][1].get<double>());
        EXPECT_EQ(zoomed["txtArmyUser"], c.heroShows);
        EXPECT_EQ(zoomed["txtArmyBoss"], c.bossShows);
    }
}

// While the fight has the board slid down, the Skip button waits aside, still there to press, and comes
// back with the next board. Board 40 is the widest: seven buttons a row.
TEST(BoardScenario, TheSkipButtonStepsAsideWhileTheBoardIsSlidUnderIt) {
    for (int level : {25, 40}) {
        SCOPED_TRACE(level);
        TempDir dir;
        std::string l = std::to_string(level);
        const std::vector<std::string> prefs = {"--pref", "Level=" + l, "--pref", "LevelMax=" + l};
        std::string start =
            level == 25 ? "press-button 8\nenter-button 9\n" : "press-button 42\nenter-button 43\n";
        RunResult fight = RunZorvex(dir, std::string(kLaunchAndPlay) + start + "release\nwait 3.5\n", prefs);
        ASSERT_EQ(fight.exitCode, 0) << fight.output;
        const nlohmann::json& board = fight.state["board"];
        ASSERT_TRUE(board["skipRect"].is_array()) << board.dump(2);
        EXPECT_FALSE(Overlap(board["skipRect"], board["buttonsRect"])) << board.dump(2);
        EXPECT_LT(board["skipRect"][2].get<float>(), 540.0f) << "still on the screen";
    }
}

}  // namespace
}  // namespace zx::test
