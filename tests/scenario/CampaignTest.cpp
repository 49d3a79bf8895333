// The whole campaign through the real binary: the bot wins every level from a fresh data folder and leaves
// the counters where a player who finished the game would have them.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

// The level lines of the bot's output: number, mode and result.
std::vector<std::tuple<int, std::string, std::string>> LevelLines(const std::string& output) {
    std::vector<std::tuple<int, std::string, std::string>> lines;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        int number = 0, army = 0;
        double seconds = 0;
        std::string mode, result, unit;
        if (fields >> number >> mode >> result >> army >> seconds >> unit && unit == "s" &&
            (mode == "route" || mode == "board" || mode == "zone") && (result == "won" || result == "lost")) {
            lines.emplace_back(number, mode, result);
        }
    }
    return lines;
}

TEST(Campaign, TheBotWinsAllSixtyLevelsFromAFreshStart) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "", {"--autoplay", "1-60"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = LevelLines(run.output);
    ASSERT_EQ(lines.size(), 60u) << run.output;
    for (int n = 1; n <= 60; ++n) {
        auto [number, mode, result] = lines[size_t(n - 1)];
        EXPECT_EQ(number, n);
        bool board = (n >= 21 && n <= 40) || n >= 48;
        bool zone = n >= 41 && n <= 47;
        EXPECT_EQ(mode, board ? "board" : zone ? "zone" : "route") << "level " << n;
        EXPECT_EQ(result, "won") << "level " << n;
    }
    // After the last level play starts again at level 1 with every level unlocked.
    EXPECT_EQ(run.state["level"]["cur"], 1) << run.state.dump(2);
    EXPECT_EQ(run.state["level"]["max"], 60);
    EXPECT_EQ(run.state["prefs"]["Level"], 1);
    EXPECT_EQ(run.state["prefs"]["LevelMax"], 60);
    EXPECT_EQ(run.state["lives"]["count"], 5);
}

TEST(Campaign, APartOfTheCampaignStartsWhereAsked) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "", {"--autoplay", "40-41"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = LevelLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], std::make_tuple(40, std::string("board"), std::string("won")));
    EXPECT_EQ(lines[1], std::make_tuple(41, std::string("zone"), std::string("won")));
    EXPECT_EQ(run.state["prefs"]["Level"], 42);
    EXPECT_EQ(run.state["prefs"]["LevelMax"], 42);
}

TEST(Campaign, ABadRangeStopsBeforeAnyLevel) {
    for (const char* range : {"9-3", "0-5", "1-61", "a-b", "5-"}) {
        TempDir dir;
        RunResult run = RunZorvex(dir, "", {"--autoplay", range});
        EXPECT_EQ(run.exitCode, 2) << range << "\n" << run.output;
        EXPECT_TRUE(LevelLines(run.output).empty()) << range;
    }
}

}  // namespace
}  // namespace zx::test
