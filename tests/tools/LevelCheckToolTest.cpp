// levelcheck as CI runs it: the exit code and lines for sound, unwinnable and malformed data, and the hint
// markers it writes onto a level's best route.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/common/RunZorvex.h"
#include "tests/tools/ToolRun.h"

namespace zx::test {
namespace {

// Runs the levelcheck program on a temporary campaign and judges it by its exit code and printed
// lines. The fixture writes two sound route levels, and each test then edits, replaces or removes
// one before running the tool. Most expected lines give the count of routes by how they end,
// worked out from the small map in kLevel2. The last test also reads the level file back, since
// that mode of the tool writes to it.
ToolRun RunLevelCheck(const std::string& args) {
    return RunTool(std::string(LEVELCHECK_BIN) + " " + args);
}

// Level 2: straight at the boss loses; by the prisoner wins.
constexpr const char* kLevel2 = R"({
  "points": [
    {"kind": "User", "army": 3, "pos": [0, -2.8], "connect": [1, 2]},
    {"kind": "Prisoner", "army": 6, "pos": [-1.8, -0.4], "connect": [0, 3]},
    {"kind": "Boss", "army": 8, "pos": [1.8, -0.4], "connect": [0, 3]},
    {"kind": "MEnemy", "army": 2, "pos": [0, 2.0], "connect": [1, 2]}
  ],
  "hints": []
}
)";

class LevelCheckTool : public ::testing::Test {
  protected:
    // Both levels can be won as written, so a failing run comes from what the test itself changed.
    void SetUp() override {
        std::filesystem::create_directories(dir.File("Map"));
        WriteFile(dir.File("Map/Level1.json"), kFirstRouteLevel);
        WriteFile(dir.File("Map/Level2.json"), kLevel2);
    }
    TempDir dir;
};

TEST_F(LevelCheckTool, ProvesSoundLevelsAndSaysHowTheirRoutesEnd) {
    nlohmann::json level2 = nlohmann::json::parse(kLevel2);
    // The positions of points 1, 3 and 2 in walking order, which is the winning route; the
    // starting point is not listed.
    level2["hints"] = {{-1.8, -0.4}, {0, 2.0}, {1.8, -0.4}};
    WriteFile(dir.File("Map/Level2.json"), level2.dump());
    ToolRun run = RunLevelCheck(dir.Path() + " --report");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("  1 route ok   1 route: 1 win, 0 fight, 0 trap, 0 stuck; best army 15"),
              std::string::npos)
        << run.output;
    // 0-2 loses to the boss; 0-1-3-2 wins with 9, 11, 19; 0-1-3 alone is not a route's end.
    EXPECT_NE(
        run.output.find("  2 route ok   2 routes: 1 win, 1 fight, 0 trap, 0 stuck; best army 19 via 1-3-2"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Difficulty"), std::string::npos);
    EXPECT_NE(run.output.find("all 2 levels can be won"), std::string::npos);
}

TEST_F(LevelCheckTool, FailsOnALevelThatCannotBeWonOrIsMalformed) {
    struct Case {
        const char* name;
        std::string level2;
        const char* says;
    };
    nlohmann::json unwinnable = nlohmann::json::parse(kLevel2);
    // The longest way round reaches the boss with 3 + 6 + 2 = 11, so a boss of 19 cannot be beaten
    // by any route.
    unwinnable["points"][2]["army"] = 19;
    nlohmann::json misleading = nlohmann::json::parse(kLevel2);
    // Leads straight to the boss with 3 against 8. The level can still be won another way, so only
    // the hints are at fault here.
    misleading["hints"] = {{1.8, -0.4}};
    const Case cases[] = {
        {"no route wins", unwinnable.dump(), "no route wins"},
        {"hints lead to a loss", misleading.dump(), "do not trace a winning route"},
        {"not JSON", "{\"points\": [", "missing or not JSON"},
        {"refused by the loader", R"({"points": [{"kind": "Dragon", "pos": [0, 0]}]})",
         "unknown kind 'Dragon'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("Map/Level2.json"), c.level2);
        ToolRun run = RunLevelCheck(dir.Path());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("  2 route FAIL"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Level 1 stays sound in every case, so exactly one of the two levels is reported.
        EXPECT_NE(run.output.find("1 of 2 levels fail"), std::string::npos) << run.output;
    }
}

// Zone kinds on a route hold no unit and start no encounter: the hero would wait there for good.
TEST_F(LevelCheckTool, ALevelWithZoneKindsOnItsRoadsIsProved) {
    nlohmann::json level2 = nlohmann::json::parse(kLevel2);
    // Points 4 and 5 are the two zones added below. Each connects only to the start, so each adds
    // one route that ends there: the two routes from before plus two stuck ones make four.
    level2["points"][0]["connect"] = {1, 2, 4, 5};
    level2["points"].push_back({{"kind", "Bomb"}, {"pos", {-1, -2}}, {"connect", {0}}});
    level2["points"].push_back({{"kind", "ItemX3"}, {"pos", {1, -2}}, {"connect", {0}}});
    level2["hints"] = {{-1.8, -0.4}, {0, 2.0}, {1.8, -0.4}};
    WriteFile(dir.File("Map/Level2.json"), level2.dump());
    ToolRun run = RunLevelCheck(dir.Path() + " --report");
    // Stuck routes are counted but do not fail a level that still has a winning route and hints
    // that follow it.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("  2 route ok   4 routes: 1 win, 1 fight, 0 trap, 2 stuck"), std::string::npos)
        << run.output;
}

TEST_F(LevelCheckTool, AGapInTheCampaignFails) {
    // Level 2 stays in place, so the missing file is a gap in the numbering and not just a shorter
    // campaign.
    std::filesystem::remove(dir.File("Map/Level1.json"));
    ToolRun run = RunLevelCheck(dir.Path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("  1 route FAIL Map/Level1.json: missing"), std::string::npos) << run.output;
}

TEST_F(LevelCheckTool, WriteHintsPutsTheMarkersOnTheBestRouteAndKeepsTheLayout) {
    ToolRun written = RunLevelCheck(dir.Path() + " --write-hints");
    EXPECT_EQ(written.exitCode, 0) << written.output;
    EXPECT_NE(written.output.find("hints written: Map/Level2.json"), std::string::npos) << written.output;
    // Only level 2 starts with an empty hint list that needs filling; level 1 must not be reported
    // as rewritten.
    EXPECT_EQ(written.output.find("hints written: Map/Level1.json"), std::string::npos) << written.output;
    std::string text = ReadFile(dir.File("Map/Level2.json"));
    // Matches the exact text: the markers follow route 1-3-2, and 2.0 keeps its decimal as in the
    // source file.
    EXPECT_NE(text.find("\n  \"hints\": [[-1.8, -0.4], [0, 2.0], [1.8, -0.4]]\n"), std::string::npos) << text;
    // A point's line must survive character for character, so writing hints may not reformat the
    // rest of the level.
    EXPECT_NE(
        text.find("\n    {\"kind\": \"User\", \"army\": 3, \"pos\": [0, -2.8], \"connect\": [1, 2]},\n"),
        std::string::npos)
        << text;
    // A second run finds nothing to change.
    ToolRun again = RunLevelCheck(dir.Path() + " --write-hints");
    EXPECT_EQ(again.output.find("hints written"), std::string::npos) << again.output;
    // Comparing the whole file shows that a repeated run leaves it as it was, beyond merely
    // printing nothing.
    EXPECT_EQ(ReadFile(dir.File("Map/Level2.json")), text);
}

}  // namespace
}  // namespace zx::test
