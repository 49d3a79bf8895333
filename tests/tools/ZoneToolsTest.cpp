// levelcheck on zone maps and the zonegrid authoring command, run as CI and a level designer run them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/common/RunZorvex.h"
#include "tests/tools/ToolRun.h"

namespace zx::test {
namespace {

// A hero (9) below a wall whose middle gap lies between pillars 0 and 1; one chaser (4) above; pillar 2
// stands apart. Winnable unless the rope shuts the gap.
nlohmann::json ZoneLevel() {
    // The grid spans 16 x 0.35 = 5.6 across, from x -2.8 to 2.8, and 21 x 0.35 = 7.35 up, from y
    // -3.3 to 4.05. The two walls leave x -0.7 to 0.7 open, with pillars 0 and 1 at the gap's
    // edges. Each test gets a fresh copy and changes only what it is about, so an edit here moves
    // the numbers expected by nearly all of them.
    return nlohmann::json::parse(R"({
      "mode": "zone",
      "grid": {"origin": [-2.8, -3.3], "cols": 16, "rows": 21, "cell": 0.35},
      "agent": {"speed": 2.0},
      "zones": [{"kind": "User", "army": 9, "pos": [0, -2.6]}],
      "chasers": [{"kind": "MEnemy", "army": 4, "pos": [0, 2.5]}],
      "rope": {"head1": [2.5, -1.8], "head2": [2.5, -0.8]},
      "pillars": [{"pos": [-0.7, 0.5], "snap": [0, 0]}, {"pos": [0.7, 0.5], "snap": [0, 0]},
                  {"pos": [-2.4, -2.0], "snap": [0, 0]}],
      "walls": [[[-2.8, 0.33], [-0.7, 0.67]], [[0.7, 0.33], [2.8, 0.67]]],
      "hint": [0, 2]
    })");
}

class ZoneLevelCheck : public ::testing::Test {
  protected:
    // The Map folder must exist before Check writes a level into it.
    void SetUp() override { std::filesystem::create_directories(dir.File("Map")); }
    // Writes the level as Level1.json, replacing an earlier one, then runs the tool on the whole
    // folder. A test that needs a second level puts its file there before calling this.
    ToolRun Check(const nlohmann::json& level, const std::string& flags = "") {
        WriteFile(dir.File("Map/Level1.json"), level.dump());
        return RunTool(std::string(LEVELCHECK_BIN) + " " + dir.Path() + " " + flags);
    }
    TempDir dir;
};

// Three pillars give six unordered pairs, since a pillar may be paired with itself: 0-0, 0-1, 0-2,
// 1-1, 1-2 and 2-2. Two of them lose, which is the 33%, and the best army is the hero's 9 plus the
// beaten 4.
TEST_F(ZoneLevelCheck, PlaysEveryPillarPairAndReportsTheLosingShare) {
    ToolRun run = Check(ZoneLevel(), "--report");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Six pairs: 0-1 shuts the gap, and 1-2 runs from the gap down to the map's edge, leaving no way round.
    EXPECT_NE(run.output.find("  1 zone  ok   6 placements, 4 win: best army 13 with pillars 0-0; hint 0-2; "
                              "winning 0-0 0-2 1-1 2-2 (33% lose)"),
              std::string::npos)
        << run.output;
    // The same share must also appear in the separate table row that the report prints for the
    // level.
    EXPECT_NE(run.output.find("  1 zone    33% |"), std::string::npos) << run.output;
}

TEST_F(ZoneLevelCheck, TheReportListsEachZoneLevelsWinningPlacementsAndLosingShare) {
    ToolRun run = Check(ZoneLevel(), "--report");
    EXPECT_NE(run.output.find("  1 winning 0-0 0-2 1-1 2-2; 33% of 6 placements lose"), std::string::npos)
        << run.output;
}

// What the puzzle turns on must show at every window size the game is checked at.
TEST_F(ZoneLevelCheck, FailsAPieceHiddenUnderAControlOrOffTheScreen) {
    struct Case {
        const char* piece;
        nlohmann::json pos;
        const char* fault;
    };
    // The first three cases move the chaser, whose army number 4 is what must stay readable. The
    // fourth moves the hero's zone. The last leaves the chaser at (0, 2.5) and puts pillar 0 at
    // (0, 2.9), close enough to cover its number, so that message names no window size.
    for (const Case& c :
         {Case{"chasers", {-1.5, 2.5}, "the 4 of chasers[0] lies under LivesGp at 450x800"},
          Case{"chasers", {2.3, 2.5}, "the 4 of chasers[0] lies under BtnNoAdsClick at 450x800"},
          Case{"chasers", {2.6, 0}, "the 4 of chasers[0] lies off the screen at 450x800"},
          Case{"zones", {-1.5, -3.2}, "zones[0] lies under BtnHintClick at 450x800"},
          Case{"pillars", {0.0, 2.9}, "the 4 of chasers[0] is covered by pillars[0]"}}) {
        nlohmann::json level = ZoneLevel();
        // Only the first entry of the list moves. The fault is searched for anywhere in the
        // output, so other complaints caused by the same move do not break the test.
        level[c.piece][0]["pos"] = c.pos;
        ToolRun run = Check(level);
        EXPECT_EQ(run.exitCode, 1) << c.fault << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string("Map/Level1.json: ") + c.fault), std::string::npos)
            << run.output;
    }
}

TEST_F(ZoneLevelCheck, FailsALevelWhoseAnswerRepeatsAnEarlierOne) {
    // Level 2 has to be in the folder before Check runs the tool. Both files hold the same level,
    // so level 1 passes and the later one is blamed.
    WriteFile(dir.File("Map/Level2.json"), ZoneLevel().dump());
    ToolRun run = Check(ZoneLevel());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("  1 zone  ok"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Map/Level2.json: its answer repeats level 1's"), std::string::npos)
        << run.output;
}

// A slow chaser on a long zigzag would still be on his way when the proof gives up on the run.
TEST_F(ZoneLevelCheck, FailsAChaseThatNeverEnds) {
    nlohmann::json level = ZoneLevel();
    // A twentieth of the usual speed of 2.0.
    level["agent"]["speed"] = 0.1;
    level["walls"] = nlohmann::json::array();
    for (int i = 0; i < 6; ++i) {
        // Six walls 0.35 thick start at y -2.25, -1.2, -0.15, 0.9, 1.95 and 3.0. Even ones leave a
        // gap 0.7 wide at the right edge and odd ones at the left. The chaser at y 2.5 must get
        // past five of them to reach the hero at y -2.6, crossing nearly the whole width between
        // one gap and the next.
        double y = -2.25 + i * 1.05;
        // A braced list of number pairs becomes a JSON array of two corners. Pairs that each begin
        // with a string would become an object, as in the pillars below.
        level["walls"].push_back(i % 2 == 0 ? nlohmann::json{{-2.8, y}, {2.1, y + 0.35}}
                                            : nlohmann::json{{-2.1, y}, {2.8, y + 0.35}});
    }
    // Both pillars stand in the bottom corners below the lowest wall, so the rope leaves the
    // zigzag open.
    level["pillars"] = {{{"pos", {-2.4, -2.9}}, {"snap", {0, 0}}}, {{"pos", {2.4, -2.9}}, {"snap", {0, 0}}}};
    // Pillar 2 no longer exists, so the usual hint of 0-2 would name a missing pillar.
    level["hint"] = {0, 1};
    ToolRun run = Check(level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Map/Level1.json: pillars 0-0: the chase never ends"), std::string::npos)
        << run.output;
}

TEST_F(ZoneLevelCheck, FailsAnUnwinnableLevel) {
    nlohmann::json level = ZoneLevel();
    level["chasers"][0]["army"] = 9;  // a tie loses
    ToolRun run = Check(level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // All six placements are still played and counted; with 9 against 9 even those that leave the
    // gap open lose.
    EXPECT_NE(run.output.find("6 placements, 0 win"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Map/Level1.json: no rope placement wins"), std::string::npos) << run.output;
}

TEST_F(ZoneLevelCheck, FailsAHintThatLoses) {
    nlohmann::json level = ZoneLevel();
    // This is the pair 0-1 named the other way round. It shuts the gap, so the chaser cannot be
    // met and beaten, while the level itself stays winnable by other pairs.
    level["hint"] = {1, 0};
    ToolRun run = Check(level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the hint's placement does not win"), std::string::npos) << run.output;
}

TEST_F(ZoneLevelCheck, FailsAFileTheGameRefuses) {
    nlohmann::json level = ZoneLevel();
    level["pillars"][0].erase("snap");
    ToolRun run = Check(level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Both messages are required: the one that says what is wrong with which pillar, and the one
    // that says the loader turned the file down.
    EXPECT_NE(run.output.find("pillars[0]: has no snap point"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("refused by the level loader"), std::string::npos) << run.output;
}

TEST_F(ZoneLevelCheck, WarnsOfSeveralHeroZones) {
    nlohmann::json level = ZoneLevel();
    // The second hero has the same army as the first, so the chaser of 4 can be beaten whichever
    // zone counts. The exit code must stay 0, because this is only a warning.
    level["zones"].push_back({{"kind", "User"}, {"army", 9}, {"pos", {1.0, -2.6}}});
    ToolRun run = Check(level);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: Map/Level1.json: 2 hero zones; the last one is the hero"),
              std::string::npos)
        << run.output;
}

TEST(ZoneGrid, WritesTheZonePositionsOfALevelFile) {
    TempDir dir;
    nlohmann::json level = ZoneLevel();
    // The position (9, 9) lies far from any cell expected below, so a zone that was not moved
    // would show.
    level["zones"].push_back({{"kind", "Prisoner"}, {"army", 3}, {"pos", {9, 9}}});
    std::string file = dir.File("Level1.json");
    WriteFile(file, level.dump());
    // Two rows of three make six cells. The file has two zones, so four are added, copied from
    // zone 1, the prisoner.
    ToolRun run = RunTool(std::string(ZONEGRID_BIN) + " " + file + " --mode 2 --rows 2 --cols 3 --zone 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("hdgfsfdf_(-1.5, -1.0, 0.0)"), std::string::npos) << run.output;
    // The tool rewrites the level in place, so the result is read back from the file it was given.
    std::ifstream in(file);
    nlohmann::json written = nlohmann::json::parse(in);
    ASSERT_EQ(written["zones"].size(), 6u);
    EXPECT_EQ(written["zones"][0]["kind"], "User") << "existing zones keep what they hold";
    EXPECT_EQ(written["zones"][5]["kind"], "Prisoner") << "new cells copy the chosen zone";
    // Cells run along a row first, 1.4 apart both ways. Index 4 is column 4 % 3 = 1 of the second
    // row, at (-0.1, 0.4). The tolerance absorbs float rounding.
    const float xs[] = {-1.5f, -0.1f, 1.3f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(written["zones"][i]["pos"][0].get<double>(), xs[i % 3], 1e-5) << i;
        EXPECT_NEAR(written["zones"][i]["pos"][1].get<double>(), i < 3 ? -1.0 : 0.4, 1e-5) << i;
    }
}

TEST(ZoneGrid, RefusesAFileThatIsNoZoneLevel) {
    TempDir dir;
    std::string file = dir.File("Level1.json");
    // Valid JSON without a zone mode, so the refusal must come from the content and not from a
    // parse error.
    WriteFile(file, R"({"points": []})");
    ToolRun run = RunTool(std::string(ZONEGRID_BIN) + " " + file + " --rows 2 --cols 3");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("not a zone level this game loads"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zx::test
