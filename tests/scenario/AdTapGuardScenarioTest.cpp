// The first-launch interstitial comes up about when the main menu does: a tap meant for the menu must not
// become an ad click, and the ad must not open under a finger already down.
#include <gtest/gtest.h>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

constexpr const char* kAdClick = "Click Admob Interstitial Ads, Click Time 1";
constexpr const char* kAdShown = "Show Admob Interstitial Ads AtEndLoading";

RunResult Launch(const TempDir& dir, const std::string& script) {
    return RunZorvex(dir, script, {"--clock", "2024-05-01T10:00:00+00:00"});
}

int StoredClicks(const RunResult& run) {
    const nlohmann::json& prefs = run.state["prefs"];
    return prefs.contains("APIcountClickInterstitial") ? prefs["APIcountClickInterstitial"].get<int>() : 0;
}

// Play pressed at 0.6 s and at 0.9 s, just after the ad came up; and, to show the guard does not swallow
// every tap, a deliberate tap on the ad once it has been up a while.
TEST(AdTapGuardScenario, ATapJustAfterTheAdAppearsIsNoAdClickButALaterOneIs) {
    struct Case {
        const char* script;
        bool adClick;
    } cases[] = {
        {"wait 0.6\nclick BtnStart\nwait 1\nquit\n", false},
        {"wait 0.9\nclick BtnStart\nwait 1\nquit\n", false},
        {"wait 2.5\nclick BtnStart\nwait 1\nquit\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        RunResult run = Launch(dir, c.script);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        double shown = EventTime(run, kAdShown);
        ASSERT_GE(shown, 0) << run.output;
        EXPECT_EQ(CountEvent(run, kAdClick), c.adClick ? 1 : 0);
        EXPECT_EQ(StoredClicks(run), c.adClick ? 1 : 0);
        if (!c.adClick) {
            EXPECT_EQ(run.state["ads"]["showing"], "interstitial") << "the ad waits for a real answer";
        }
    }
}

// A finger that went down on the menu before the ad was due and is still down: the ad waits for the lift,
// and the lift is no click on it.
TEST(AdTapGuardScenario, TheAdWaitsForAFingerAlreadyDown) {
    TempDir dir;
    RunResult run = Launch(dir, "wait 0.3\npress 0 0\nwait 1.2\nrelease\nwait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    double shown = EventTime(run, kAdShown);
    ASSERT_GE(shown, 0) << run.output;
    EXPECT_GE(shown, 1.5) << "not before the finger lifted";
    EXPECT_EQ(CountEvent(run, kAdClick), 0);
    EXPECT_EQ(StoredClicks(run), 0);
    EXPECT_EQ(run.state["ads"]["showing"], "interstitial");
}

}  // namespace
}  // namespace zx::test
