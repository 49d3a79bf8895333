// The whole play loop through the real binary: Play, win, Next, lose, Replay, win, Main; then a relaunch
// shows what was saved, also after a crash right after the win screen's fade.
#include <gtest/gtest.h>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Level 2, a first try: the enemy of 8 beats the hero's 3.
constexpr const char* kLoseLevel2 =
    "tap-point 1\n"
    "wait 8\n";

// Level 2 won: the prisoner's 6 makes 9, the enemy of 8 makes 17, then the boss of 15.
constexpr const char* kWinLevel2 =
    "tap-point 2\n"
    "wait 6\n"
    "tap-point 1\n"
    "wait 6\n"
    "tap-point 3\n"
    "wait 10\n";

// Interstitials may also show before Next and Replay.
constexpr const char* kAfterAd =
    "wait 0.5\n"
    "ad close\n"
    "wait 1\n";

// Each part ends on the screen whose button the next part clicks, so the order cannot be changed
// freely. There is no quit at the end; the caller adds it. The leading std::string is needed
// because two string literals held as pointers cannot be added.
std::string FullLoop() {
    return std::string(kLaunch) + kWinLevel1 + "click BtnNextWin\n" + kAfterAd + kLoseLevel2 +
           "click BtnReplayLose\n" + kAfterAd + kWinLevel2 + "click BtnMainWin\n" + "wait 1\n";
}

// Used on the live run and again on the relaunch, so the same numbers must hold in memory and on
// disk. Two wins at 30 coins give 60, the loss pays nothing and costs one of 5 lives, and levels 1
// and 2 won make 3 the next one.
void ExpectMainMenuAfterTwoWinsAndALoss(const nlohmann::json& state, const std::string& output) {
    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["screens"]["main"], true) << state.dump(2);
    EXPECT_EQ(state["screens"]["gameplay"], false);
    EXPECT_EQ(state["screens"]["win"], false);
    EXPECT_EQ(state["screens"]["lose"], false);
    EXPECT_EQ(state["prefs"]["Level"], 3);
    EXPECT_EQ(state["prefs"]["LevelMax"], 3);
    EXPECT_EQ(state["coins"]["stored"], 60);
    // The stored amount is a number and the label is text; checking both shows that the label was
    // refreshed after the last payment.
    EXPECT_EQ(state["coins"]["main"], "60");
    EXPECT_EQ(state["lives"]["count"], 4);
    EXPECT_EQ(state["screens"]["labels"]["lives"], "4");
}

TEST(ScreensPlayLoop, PlayWinNextLoseReplayWinMainThenRelaunch) {
    TempDir dir;
    RunResult run = RunZorvex(dir, FullLoop() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectMainMenuAfterTwoWinsAndALoss(run.state, run.output);
    // Next is logged with 2, not 1, because the win has already advanced the level when the button
    // is clicked. A loss does not advance it, so Replay carries the number of the level just lost.
    for (const char* expected : {"StartLevel_1", "WinLevel_1", "BtnNextWin_2", "StartLevel_2", "LoseLevel_2",
                                 "BtnReplayLose_2", "WinLevel_2"}) {
        EXPECT_GE(CountEvent(run, expected), 1) << expected;
    }

    // The same folder with nothing but a launch: whatever matches now was read from the save.
    RunResult again = RunZorvex(dir, std::string(kLaunch) + "quit\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    ExpectMainMenuAfterTwoWinsAndALoss(again.state, again.output);
    // The limit is taken from the state, so a change in the number of levels does not break the
    // test.
    EXPECT_EQ(again.state["screens"]["labels"]["level"],
              "LEVEL 3/" + std::to_string(again.state["level"]["limit"].get<int>()));
    // Neither screen has been opened in this run, yet both of their coin labels already show the
    // stored amount.
    EXPECT_EQ(again.state["coins"]["win"], "60");
    EXPECT_EQ(again.state["coins"]["lose"], "60");
}

TEST(ScreensPlayLoop, ACrashAfterTheWinFadeKeepsTheWin) {
    TempDir dir;
    // The script ends well past the win screen's fade, so the payment and the advance are committed.
    RunResult crashed = RunZorvex(dir, std::string(kLaunch) + kWinLevel1 + "crash\n");
    // Exit code 3 tells the scripted crash apart from a normal end, which gives 0.
    EXPECT_EQ(crashed.exitCode, 3) << crashed.output;

    RunResult after = RunZorvex(dir, std::string(kLaunch) + "quit\n");
    ASSERT_EQ(after.exitCode, 0) << after.output;
    const nlohmann::json& state = after.state;
    EXPECT_EQ(state["screens"]["main"], true);
    EXPECT_EQ(state["prefs"]["Level"], 2);
    EXPECT_EQ(state["prefs"]["LevelMax"], 2);
    // The 30 coins for the win are there once, and the 5 lives below show that a win costs none.
    EXPECT_EQ(state["coins"]["stored"], 30);
    EXPECT_EQ(state["coins"]["main"], "30");
    EXPECT_EQ(state["lives"]["count"], 5);
    EXPECT_EQ(state["screens"]["labels"]["level"],
              "LEVEL 2/" + std::to_string(state["level"]["limit"].get<int>()));
}

TEST(ScreensPlayLoop, X2AfterARewardedVideoThenALevelFromTheSelector) {
    TempDir dir;
    // X2 is clicked twice but only the first click is answered with a rewarded video. The second
    // must pay nothing: 30 + 60 = 90, where another payment would make 150.
    std::string script = std::string(kLaunch) + kWinLevel1 +
                         "click BtnX2Win\n"
                         "wait 0.5\n"
                         "ad reward\n"
                         "wait 3\n"
                         "click BtnX2Win\n"
                         "wait 0.5\n"
                         "click BtnMainWin\n" +
                         kAfterAd +
                         "click ShowSelectLevel\n"
                         "wait 1\n"
                         "click LevelItem2\n"
                         "wait 1\n"
                         "quit\n";
    RunResult run = RunZorvex(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& state = run.state;
    EXPECT_EQ(state["coins"]["stored"], 90) << "30 for the win, 60 for one X2";
    EXPECT_EQ(state["coins"]["win"], "90");
    EXPECT_EQ(state["win"]["x2Offered"], false);
    EXPECT_EQ(state["screens"]["gameplay"], true);
    EXPECT_EQ(state["screens"]["main"], false);
    // The selector's buttons count from 1, so LevelItem2 opens level 2, while the same level is
    // items[1] in the dump.
    EXPECT_EQ(state["level"]["cur"], 2);
    EXPECT_EQ(state["prefs"]["Level"], 2);
    const nlohmann::json& items = state["selector"]["items"];
    // The dump lists a single page of the selector, twelve items, out of the five that the page
    // text names.
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0]["face"], "level_passed");
    EXPECT_EQ(items[1]["face"], "level_current");
    EXPECT_EQ(items[2]["face"], "level_locked");
    EXPECT_EQ(state["selector"]["pageText"], "1/5");
}

}  // namespace
}  // namespace zx::test
