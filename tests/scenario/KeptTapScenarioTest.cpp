// A tap on the next point made while the hero is still taking his win is kept and made when he is free,
// instead of being lost without a sound.
#include <gtest/gtest.h>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Level 1: the hero beats the enemy of 3, and one tap on the boss comes `delay` seconds after the tap
// that sent him to the enemy.
RunResult TapBossAfter(const TempDir& dir, double delay) {
    std::string script = std::string(kLaunch) + "click BtnStart\nwait 1\ntap-point 1\nwait " +
                         std::to_string(delay) + "\ntap-point 2\nwait 12\nquit\n";
    return RunZorvex(dir, script, {"--clock", "2024-05-01T10:00:00+00:00"});
}

TEST(KeptTapScenario, ATapMadeWhileTheHeroTakesHisWinIsMadeWhenHeIsFree) {
    // The fight is decided about 3.7 s after the tap; he is free about a second later.
    for (double delay : {3.8, 4.1, 4.4, 5.5}) {
        SCOPED_TRACE(delay);
        TempDir dir;
        RunResult run = TapBossAfter(dir, delay);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(CountEvent(run, "WinLevel_1"), 1) << "the boss tap was lost";
    }
}

// A tap while the fight is still on is not a plan for later: it does nothing.
TEST(KeptTapScenario, ATapDuringTheFightItselfIsNotKept) {
    TempDir dir;
    RunResult run = TapBossAfter(dir, 2.0);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountEvent(run, "WinLevel_1"), 0);
    EXPECT_EQ(CountEvent(run, "LoseLevel_1"), 0);
}

}  // namespace
}  // namespace zx::test
