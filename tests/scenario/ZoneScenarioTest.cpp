// Zone levels through the headless binary: the rope dragged with the generic pointer commands, the chase,
// the win and lose screens, the hint.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Level 41: the hero (9) below a wall with a middle gap between pillars 0 (-0.7, 0.5) and 1 (0.7, 0.5) and
// a left gap; the small chaser (4) comes by the left gap, the big one (12) by the middle. The rope lies at
// the right edge, its heads at (2.5, -1.8) and (2.5, -0.8).
const std::vector<std::string> kLevel41 = {"--pref", "Level=41", "--pref", "LevelMax=41"};
constexpr const char* kPlay = "click BtnStart\nwait 1\n";

std::string Drag(const std::string& from, const std::string& to) {
    return "press " + from + "\ndrag " + to + "\nwait 0.1\nrelease\n";
}

const std::string kShutTheMiddle = Drag("2.5 -1.8", "-0.7 0.5") + Drag("2.5 -0.8", "0.7 0.5");

TEST(ZoneScenario, TheProvedPlacementWinsTheLevel) {
    TempDir dir;
    RunResult run =
        RunZorvex(dir, std::string(kLaunch) + kPlay + kShutTheMiddle + "wait 12\nquit\n", kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["result"], "won") << zone.dump(2);
    EXPECT_EQ(zone["heroArmy"], 9 + 4 + 12);
    EXPECT_EQ(zone["heads"][0]["pillar"], 0);
    EXPECT_EQ(zone["heads"][1]["pillar"], 1);
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "beaten");
    }
    EXPECT_EQ(run.state["screens"]["win"], true);
    EXPECT_EQ(run.state["level"]["mode"], "zone");
    EXPECT_EQ(run.state["prefs"]["LevelMax"], 42) << "the win advances the counters like any level";
    EXPECT_EQ(CountEvent(run, "WinLevel_41"), 1);
}

TEST(ZoneScenario, LeavingTheMiddleOpenLosesTheLevelAndALife) {
    TempDir dir;
    // Both heads on the left gap: the big chaser comes through the middle first.
    std::string script = std::string(kLaunch) + kPlay + Drag("2.5 -1.8", "-2.0 0.5") +
                         Drag("2.5 -0.8", "-2.75 0.5") + "wait 12\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["zone"]["result"], "lost") << run.state["zone"].dump(2);
    EXPECT_EQ(run.state["zone"]["heroArmy"], 9);
    EXPECT_EQ(run.state["screens"]["lose"], true);
    EXPECT_EQ(run.state["lives"]["count"], 4);
    EXPECT_EQ(CountEvent(run, "LoseLevel_41"), 1);
}

TEST(ZoneScenario, AReleaseBeforeAnyPillarReleasesNothingButRebuildsTheRope) {
    TempDir dir;
    std::string script = std::string(kLaunch) + kPlay + Drag("2.5 -1.8", "1.5 -2.0") + "wait 3\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["released"], 0) << zone.dump(2);
    EXPECT_EQ(zone["ropeBuilds"], 2) << "once at the start, once on the release";
    EXPECT_EQ(zone["heads"][0]["pillar"], -1);
    EXPECT_NEAR(zone["heads"][0]["pos"][0].get<double>(), 1.5, 0.01);
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "waiting");
    }
    EXPECT_EQ(zone["result"], "playing");
}

TEST(ZoneScenario, ASecondReleaseReAimsTheChasers) {
    TempDir dir;
    // Tied at both ends; then head 1 is dragged off and let go far away: it jumps back and the chasers run
    // on.
    std::string script = std::string(kLaunch) + kPlay + kShutTheMiddle + "wait 0.5\n" +
                         Drag("-0.7 0.5", "2.0 -2.5") + "wait 0.2\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["released"], 2) << zone.dump(2);
    EXPECT_EQ(zone["heads"][0]["pillar"], 0);
    EXPECT_NEAR(zone["heads"][0]["pos"][0].get<double>(), -0.7, 0.01);
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "chasing");
    }
}

TEST(ZoneScenario, TheHintReachesTheZoneLevel) {
    TempDir dir;
    std::string script =
        std::string(kLaunch) + kPlay + "click BtnHintClick\nwait 0.5\nad reward\nwait 2\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["zone"]["hintShown"], true) << run.output;
    EXPECT_EQ(CountEvent(run, "BtnHintClick_41"), 1);
}

TEST(ZoneScenario, TheBotWinsTheChaseChapter) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "", {"--autoplay", "41-47"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int n = 41; n <= 47; ++n) {
        EXPECT_NE(run.output.find(std::to_string(n) + "  zone   won"), std::string::npos) << n << "\n"
                                                                                          << run.output;
    }
}

}  // namespace
}  // namespace zx::test
