// A full-screen ad covers the game: a fight on screen when Replay or Skip asks for an ad does not finish
// behind it, and the level the button leaves is the one that is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Ads long enough for any fight to end behind them, with no gap between interstitials.
constexpr const char* kLongAds =
    R"({"ads":{"primary":{"adLength":8},"secondary":{"adLength":8},"record":{"timeInterstitial":0}}})";

// Level 1 from the main menu, the enemy beaten, the hero two seconds into his walk to the boss.
constexpr const char* kIntoTheBossFight =
    "click BtnStart\n"
    "wait 1\n"
    "tap-point 1\n"
    "wait 6\n"
    "tap-point 2\n"
    "wait 2\n";

// Board 22 from the main menu: 4, 3, 6 and 2 (15) beat the boss of 13; 4 and 9 (13) only tie it.
constexpr const char* kIntoAWonBoardFight =
    "click BtnStart\n"
    "wait 1\n"
    "press-button 4\nenter-button 2\nenter-button 0\nenter-button 1\nrelease\n"
    "wait 2\n";
constexpr const char* kIntoALostBoardFight =
    "click BtnStart\n"
    "wait 1\n"
    "press-button 4\nenter-button 5\nrelease\n"
    "wait 2\n";

struct LeaveCase {
    std::string name;
    int level;
    std::string intoFight;
    std::string button;
    int starts;                        // how often the fight's own level was started
    std::vector<std::string> sent;     // each exactly once after the launch
    std::vector<std::string> notSent;  // what the fight behind the ad would have sent
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingAFightForAnAd : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingAFightForAnAd, LoadsTheRightLevelAndTheFightNeverEnds) {
    const LeaveCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.File("config/zorvex"));
    WriteFile(dir.File("config/zorvex/settings.json"), kLongAds);
    std::string level = std::to_string(c.level);
    RunResult run = RunZorvex(
        dir, std::string(kLaunch) + c.intoFight + "click " + c.button + "\nwait 12\nquit\n",
        {"--pref", "Level=" + level, "--pref", "LevelMax=" + level, "--clock", "2024-05-01T10:00:00+00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "StartLevel_" + level), c.starts);
    for (const std::string& event : c.sent) {
        EXPECT_EQ(CountEvent(run, event), 1) << event;
    }
    for (const std::string& event : c.notSent) {
        EXPECT_EQ(CountEvent(run, event), 0) << event;
    }
    EXPECT_EQ(run.state["screens"]["win"], false);
    EXPECT_EQ(run.state["screens"]["lose"], false);
    EXPECT_EQ(run.state["coins"]["stored"], 0) << "nothing was won";
    EXPECT_EQ(run.state["lives"]["count"], 5) << "nothing was lost";
    EXPECT_EQ(run.state["ads"]["showing"], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingAFightForAnAd,
                         ::testing::Values(LeaveCase{"ReplayDuringARouteBossFight",
                                                     1,
                                                     kIntoTheBossFight,
                                                     "BtnReplayGameClick",
                                                     2,
                                                     {"Show Admob Interstitial Ads At"},
                                                     {"WinLevel_1", "StartLevel_2"}},
                                           LeaveCase{"SkipDuringARouteBossFight",
                                                     1,
                                                     kIntoTheBossFight,
                                                     "BtnSkipClick",
                                                     1,
                                                     {"StartLevel_2"},
                                                     {"WinLevel_1", "StartLevel_3"}},
                                           LeaveCase{"SkipDuringAWonBoardFight",
                                                     22,
                                                     kIntoAWonBoardFight,
                                                     "BtnSkipClick",
                                                     1,
                                                     {"StartLevel_23"},
                                                     {"WinLevel_22", "StartLevel_24"}},
                                           LeaveCase{"ReplayDuringALostBoardFight",
                                                     22,
                                                     kIntoALostBoardFight,
                                                     "BtnReplayGameClick",
                                                     2,
                                                     {"Show Admob Interstitial Ads At"},
                                                     {"LoseLevel_22", "StartLevel_23"}}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// The after-load interstitial waits for the player: the game clock and the music hold under it and go on
// once it is closed.
TEST(AdPause, TheGameClockAndTheMusicHoldUnderAFullScreenAd) {
    auto run = [](const std::string& script) {
        TempDir dir;
        std::filesystem::create_directories(dir.File("config/zorvex"));
        WriteFile(dir.File("config/zorvex/settings.json"), R"({"ads":{"player":"wait"}})");
        return RunZorvex(dir, script, {"--clock", "2024-05-01T10:00:00+00:00"});
    };
    RunResult held = run("wait 1\nwait 4\nquit\n");
    ASSERT_EQ(held.exitCode, 0) << held.output;
    ASSERT_EQ(held.state["ads"]["showing"], "interstitial") << held.output;
    EXPECT_LT(held.state["time"].get<double>(), 1.0) << "five seconds ran with the ad up";
    EXPECT_EQ(held.state["music"]["paused"], true);

    RunResult closed = run("wait 1\nad close\nwait 4\nquit\n");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_EQ(closed.state["ads"]["showing"], nullptr);
    EXPECT_GT(closed.state["time"].get<double>(), 3.5);
    EXPECT_EQ(closed.state["music"]["paused"], false);
}

}  // namespace
}  // namespace zx::test
