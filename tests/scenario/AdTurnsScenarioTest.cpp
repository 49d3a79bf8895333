// Full-screen ads take turns: a request that comes while one is up waits for the screen, and what the
// screens asked for before it still comes when theirs ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

RunResult RunWithAds(const std::string& settings, const std::string& script) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("config/zorvex"));
    WriteFile(dir.File("config/zorvex/settings.json"), settings);
    return RunZorvex(dir, script, {"--clock", "2024-05-01T10:00:00+00:00"});
}

// The primary network serves only rewarded videos, quickly; the secondary one is slow to fill, so the
// after-load interstitial is still waiting for it when the player asks for a video.
constexpr const char* kSlowInterstitial = R"({"ads":{"player":"wait",
    "primary":{"loadLatency":0.3},
    "secondary":{"loadLatency":4},
    "record":{"maxClickFull":0}}})";

// Level 1 started, a rewarded video asked for by Skip, and the secondary network ready behind it.
constexpr const char* kVideoOverTheWaitingInterstitial =
    "wait 1\n"
    "click BtnStart\n"
    "wait 0.5\n"
    "click BtnSkipClick\n"
    "wait 5\n";

TEST(AdTurns, AnInterstitialReadyDuringAVideoWaitsForIt) {
    RunResult during =
        RunWithAds(kSlowInterstitial, std::string(kVideoOverTheWaitingInterstitial) + "quit\n");
    ASSERT_EQ(during.exitCode, 0) << during.output;
    EXPECT_EQ(CountEvent(during, "Show Admob Video Ads At"), 1) << during.output;
    EXPECT_EQ(during.state["ads"]["fullScreens"], 1);
    EXPECT_EQ(during.state["ads"]["showing"], "rewarded");
    EXPECT_EQ(CountEvent(during, "Show Vireo Interstitial Ads AtEndLoading"), 0);

    RunResult after = RunWithAds(kSlowInterstitial,
                                 std::string(kVideoOverTheWaitingInterstitial) + "ad reward\nwait 1\nquit\n");
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(CountEvent(after, "StartLevel_2"), 1) << "the video's reward is paid";
    EXPECT_EQ(CountEvent(after, "Show Vireo Interstitial Ads AtEndLoading"), 1) << after.output;
    EXPECT_EQ(after.state["ads"]["fullScreens"], 1);
    EXPECT_EQ(after.state["ads"]["showing"], "interstitial");
    EXPECT_EQ(after.state["ads"]["network"], "Vireo");
}

// Next on the win screen shows an interstitial; the window then loses and regains focus twice while it
// is up, the second time past the refocus gap.
TEST(AdTurns, TheNextLevelStillFollowsAnInterstitialAfterRefocuses) {
    const std::string settings = R"({"ads":{"player":"wait","record":{"timeInterstitial":0}}})";
    RunResult run = RunWithAds(settings, std::string(kLaunch) + kWinLevel1 +
                                             "click BtnNextWin\nwait 1\n"
                                             "advance-clock 10\nfocus lost\nfocus gained\n"
                                             "advance-clock 10\nfocus lost\nfocus gained\nwait 1\n"
                                             "ad close\nwait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "Show Admob Interstitial Ads At"), 1) << run.output;
    EXPECT_EQ(CountEvent(run, "StartLevel_2"), 1);
    EXPECT_EQ(run.state["screens"]["win"], false);
    EXPECT_EQ(run.state["ads"]["showing"], nullptr);
}

}  // namespace
}  // namespace zx::test
