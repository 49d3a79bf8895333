// Number badges through the real binary, sampled every frame while the hero walks and fights: no two
// cover each other and none reaches under a screen control.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

struct Walk {
    int level;
    std::vector<int> points;  // tapped in turn, each given time for its walk and encounter
};

std::string WalkScript(const Walk& walk) {
    std::ostringstream script;
    script << kLaunch << "watch-layout\nclick BtnStart\nwait 1\n";
    for (int point : walk.points) {
        script << "tap-point " << point << "\nwait 6.5\n";
    }
    script << "quit\n";
    return script.str();
}

TEST(BadgeLayoutScenario, NoBadgeCoversAnotherOrAControlInAnyFrameOfTheFights) {
    const Walk walks[] = {
        {1, {1, 2}},    {2, {1}},  // straight at the 8 with a 3: the lost fight
        {2, {2, 1, 3}}, {3, {1, 3, 4}}, {15, {1, 3, 5, 7}}, {20, {1, 2, 3, 4, 8, 7, 6, 5, 9, 10, 11, 12, 13}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE("level " + std::to_string(walk.level) + " via " + std::to_string(walk.points.size()) +
                     " points");
        TempDir dir;
        std::string level = std::to_string(walk.level);
        RunResult run = RunZorvex(dir, WalkScript(walk),
                                  {"--clock", "2024-05-01T10:00:00+00:00", "--pref", "Level=" + level,
                                   "--pref", "LevelMax=" + level});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json& layout = run.state["layout"];
        ASSERT_GT(layout["frames"].get<int>(), 300) << layout.dump();
        EXPECT_EQ(layout["badgeOverlapFrames"], 0) << layout["badgeOverlaps"].dump(1);
        EXPECT_EQ(layout["badgeOverControlFrames"], 0) << layout["badgeOverControls"].dump(1);
        EXPECT_GE(CountEvent(run, "StartLevel_" + level), 1);
    }
}

// A board's fight: the boss's number and the hero's, over their fighters, clear of each other and of
// every control (the Skip button steps aside as the board slides down) from the release to the result.
TEST(BadgeLayoutScenario, TheBoardFightsNumbersStayClearFromTheReleaseToTheResult) {
    struct Board {
        int level;
        const char* path;
    } boards[] = {{22, "press-button 4\nenter-button 0\nenter-button 1\nenter-button 2\n"},
                  {25, "press-button 8\nenter-button 9\n"}};
    for (const Board& board : boards) {
        SCOPED_TRACE(board.level);
        TempDir dir;
        std::string level = std::to_string(board.level);
        std::string script =
            std::string(kLaunchAndPlay) + "watch-layout\n" + board.path + "release\nwait 10\nquit\n";
        RunResult run = RunZorvex(dir, script,
                                  {"--clock", "2024-05-01T10:00:00+00:00", "--pref", "Level=" + level,
                                   "--pref", "LevelMax=" + level});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json& layout = run.state["layout"];
        EXPECT_EQ(layout["badgeOverlapFrames"], 0) << layout["badgeOverlaps"].dump(1);
        EXPECT_EQ(layout["badgeOverControlFrames"], 0) << layout["badgeOverControls"].dump(1);
    }
}

}  // namespace
}  // namespace zx::test
