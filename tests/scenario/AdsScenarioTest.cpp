// Ads through the real binary: rewarded videos that pay or not, an interstitial that holds the next level
// until it closes, the banner's daily click cap across runs, the ad test scene and the ads state section.
#include <gtest/gtest.h>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Each run reads the player's settings file from its own data folder's config.
class AdsScenario : public ::testing::Test {
  protected:
    // Writes into the fixture's own folder. The static overload below takes any folder, for a test
    // that needs a second one with the same settings.
    void Settings(const std::string& json) { Settings(dir, json); }
    static void Settings(const TempDir& in, const std::string& json) {
        // Creates the parent folders too, and succeeds if they already exist, so settings can be
        // written again into a used folder.
        std::filesystem::create_directories(in.File("config/zorvex"));
        WriteFile(in.File("config/zorvex/settings.json"), json);
    }

    RunResult Run(const std::string& script) { return Run(dir, script); }
    static RunResult Run(const TempDir& in, const std::string& script) {
        // The clock is pinned, so runs in one test fall on the same day and per-day counts carry
        // over between them. A test that needs another day or other arguments calls RunZorvex
        // directly.
        return RunZorvex(in, script, {"--clock", "2024-05-01T10:00:00+00:00"});
    }

    // googletest builds a new fixture for each test, so runs within one test share this folder and
    // what earlier runs stored there, while tests don't share it with each other.
    TempDir dir;
};

// No settings are written and the script never closes the video, so the 7 seconds must be enough
// for it to play out and leave the screen by itself.
TEST_F(AdsScenario, RewardedVideoWatchedToTheEndPays) {
    RunResult run = Run(std::string(kLaunch) + kWinLevel1 + "click BtnX2Win\nwait 7\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "Show Admob Video Ads At"), 1) << run.output;
    EXPECT_EQ(run.state["coins"]["stored"], 90) << "30 for the win, 60 more for the video";
    EXPECT_EQ(run.state["ads"]["showing"], nullptr);
}

// Same start as the test above, but the video is closed 1 second after the click, so the 30 coins
// of the win stay as they were.
TEST_F(AdsScenario, RewardedVideoClosedEarlyPaysNothing) {
    RunResult run =
        Run(std::string(kLaunch) + kWinLevel1 + "click BtnX2Win\nwait 1\nad close\nwait 2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "Show Admob Video Ads At"), 1) << run.output;
    EXPECT_EQ(run.state["coins"]["stored"], 30);
}

TEST_F(AdsScenario, InterstitialBeforeTheNextLevelHoldsItUntilClosed) {
    // Ads wait for the script to close them, and an interstitial may follow any other at once.
    const std::string settings = R"({"ads":{"player":"wait","record":{"timeInterstitial":0}}})";
    Settings(settings);
    RunResult held = Run(std::string(kLaunch) + kWinLevel1 + "click BtnNextWin\nwait 3\nquit\n");
    ASSERT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(CountEvent(held, "Show Admob Interstitial Ads At"), 1) << held.output;
    EXPECT_EQ(CountEvent(held, "StartLevel_2"), 0);
    EXPECT_EQ(held.state["ads"]["showing"], "interstitial");
    EXPECT_EQ(held.state["ads"]["network"], "Admob");

    // A fresh folder, because the held run has already won level 1 and stored its progress in the
    // first one.
    TempDir other;
    Settings(other, settings);
    RunResult closed =
        Run(other, std::string(kLaunch) + kWinLevel1 + "click BtnNextWin\nwait 2\nad close\nwait 1\nquit\n");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    double shown = EventTime(closed, "Show Admob Interstitial Ads At");
    double started = EventTime(closed, "StartLevel_2");
    ASSERT_GE(shown, 0) << closed.output;
    ASSERT_GE(started, 0) << closed.output;
    // The script keeps the ad up for 2 seconds before closing it, so level 2 can start no sooner
    // than that after the ad appeared. The two checks above make sure both are real times before
    // they are subtracted.
    EXPECT_GE(started - shown, 2);
    EXPECT_EQ(closed.state["ads"]["showing"], nullptr);
}

TEST_F(AdsScenario, FirstLaunchStoresTheRecordAndShowsTheAfterLoadAdOnce) {
    RunResult first = Run("wait 2\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json& ads = first.state["ads"];
    EXPECT_EQ(ads["inited"], true);
    EXPECT_EQ(ads["record"]["IsUseAdmob"], true);
    EXPECT_EQ(ads["record"]["AdNetworkCalls"], nlohmann::json::parse("[0,1]"));
    EXPECT_EQ(ads["showing"], "interstitial");
    EXPECT_EQ(ads["banner"], true);
    EXPECT_EQ(CountEvent(first, "Show Admob Interstitial Ads AtEndLoading"), 1);
    // The stored record is a JSON text inside a string; parsing it first makes the comparison one
    // of values, not of spacing.
    std::string stored = first.state["prefs"]["APIInfo"];
    EXPECT_EQ(nlohmann::json::parse(stored), ads["record"]);
    EXPECT_TRUE(first.state["prefs"].contains("LastTimeAfterLoadShow"));
}

// Three runs share one folder. The first spends the cap of 3 clicks and loses the banner, the
// second finds it still gone on the same day, and the third, a day later, starts from 0 with the
// banner back.
TEST_F(AdsScenario, BannerClicksStopAtTheDailyCapAcrossRuns) {
    RunResult run =
        Run(std::string(kLaunch) + "wait 1\nad click\nad click\nwait 0.5\nad click\nwait 0.5\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["ads"]["countClickBanner"], 3) << run.output;
    EXPECT_EQ(run.state["ads"]["banner"], false);
    EXPECT_EQ(CountEvent(run, "Click Admob Banner Ads, Click Time 3"), 1);

    // With the banner hidden the click only prints a message: the count stays at 3 and the run
    // still exits with 0.
    RunResult again = Run(std::string(kLaunch) + "wait 1\nad click\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.state["ads"]["banner"], false);
    EXPECT_EQ(again.state["ads"]["countClickBanner"], 3);
    EXPECT_NE(again.output.find("ad click: no ad on screen"), std::string::npos);

    RunResult nextDay = RunZorvex(dir, "wait 2\nquit\n", {"--clock", "2024-05-02T10:00:00+00:00"});
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.output;
    EXPECT_EQ(nextDay.state["ads"]["countClickBanner"], 0);
    EXPECT_EQ(nextDay.state["ads"]["banner"], true);
}

TEST_F(AdsScenario, AdTestSceneShowsAndAnswers) {
    Settings(R"({"ads":{"player":"wait"}})");
    // The video is answered with its reward before the full-screen ad is asked for, and that ad is
    // never closed, so only the video's success mark may be set at the end.
    RunResult run = RunZorvex(dir,
                              "wait 2\nclick BtnShowVideo\nwait 1\nad reward\nwait 1\n"
                              "click BtnHideBanner\nwait 0.5\nclick BtnShowFull\nwait 1\nquit\n",
                              {"--scene", "test-ads"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "Show Admob Video Ads AtTest"), 1) << run.output;
    EXPECT_EQ(CountEvent(run, "Show Admob Interstitial Ads AtTest"), 1);
    EXPECT_EQ(run.state["ads"]["showing"], "interstitial");
    EXPECT_EQ(run.state["ads"]["banner"], false);
    const nlohmann::json& marks = run.state["ads"]["testScreen"];
    EXPECT_EQ(marks["completeVideoTrue"], true) << run.state["ads"].dump(2);
    EXPECT_EQ(marks["completeVideoFalse"], false);
    EXPECT_EQ(marks["completeFull"], false) << "the interstitial is still on screen";
}

// The script must end with a line break, since the test appends quit to it. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct EndCase {
    std::string name;
    std::string script;
    std::string showing;
    std::string text;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of EndCase; without
// it a failure would print the struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class AdEndText : public ::testing::TestWithParam<EndCase> {};

// Ads left on screen past their length, waiting for the player to close them.
TEST_P(AdEndText, SaysHowTheAdEnded) {
    const EndCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.File("config/zorvex"));
    WriteFile(dir.File("config/zorvex/settings.json"), R"({"ads":{"player":"wait"}})");
    RunResult run = RunZorvex(dir, c.script + "quit\n", {"--clock", "2024-05-01T10:00:00+00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Both sides are compared as strings, so the countdown has to be the text 4, not a number.
    EXPECT_EQ(run.state["ads"]["showing"], c.showing) << run.output;
    EXPECT_EQ(run.state["ads"]["text"], c.text);
}

// The same kind of ad is sampled at 7 seconds, when it is over, and at 2, when it still counts
// down. The video is left for 6 seconds after the click and must still be on screen, since the
// player setting is wait.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdEndText,
    ::testing::Values(EndCase{"AnInterstitialIsOnlyOver", "wait 7\n", "interstitial", "Ad finished"},
                      EndCase{"ARewardedVideoHasEarnedItsReward",
                              std::string(kLaunch) + kWinLevel1 + "click BtnX2Win\nwait 6\n", "rewarded",
                              "Reward earned"},
                      EndCase{"AnInterstitialCountsDown", "wait 2\n", "interstitial", "4"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zx::test
