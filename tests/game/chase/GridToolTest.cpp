// The grid layout commands: the corner they start from, their pitch, their order and their log line.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "game/chase/ZoneGrid.h"

namespace zx::test {
namespace {

// Collects the log lines of each test so that they can be compared as a whole. The listener holds
// `this`, so TearDown must remove it before the fixture is destroyed.
class GridTool : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetListener([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { Log::SetListener({}); }
    std::vector<std::string> lines;
};

TEST_F(GridTool, TwoRowsOfThreeAtAPitchOfOnePointFour) {
    ZoneGrid tool;
    tool.zone.kind = TypePoint::Prisoner;
    tool.zone.army = 3;
    tool.rows = 2;
    tool.cols = 3;
    std::vector<ZoneData> copies = tool.Build();
    ASSERT_EQ(copies.size(), 6u);
    // The corner is minus half the column and row counts, whatever the pitch: 3 columns and 2 rows
    // give (-1.5, -1.0). Copies run row by row, so i % 3 picks the column and i / 3 the row, 1.4
    // apart.
    const float xs[] = {-1.5f, -0.1f, 1.3f};
    const float ys[] = {-1.0f, 0.4f};
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_NEAR(copies[i].pos.x, xs[i % 3], 1e-5f) << i;
        EXPECT_NEAR(copies[i].pos.y, ys[i / 3], 1e-5f) << i;
        EXPECT_EQ(copies[i].kind, TypePoint::Prisoner);
        EXPECT_EQ(copies[i].army, 3);
    }
    // One line is logged for the whole grid, not one for each copy.
    EXPECT_EQ(lines, std::vector<std::string>{"hdgfsfdf_(-1.5, -1.0, 0.0)"});
}

TEST_F(GridTool, ModeThreeSpacesByOnePointTwoFromTheSameCorner) {
    TightZoneGrid tool;
    tool.rows = 2;
    tool.cols = 3;
    std::vector<ZoneData> copies = tool.Build();
    ASSERT_EQ(copies.size(), 6u);
    EXPECT_EQ(copies[0].pos, Vector2(-1.5f, -1.0f)) << "the first copy sits at the origin";
    // Copy 2 ends the first row at x = 0.9, and copy 3 opens the second at y = 0.2.
    EXPECT_NEAR(copies[2].pos.x, -1.5f + 2 * 1.2f, 1e-5f);
    EXPECT_NEAR(copies[3].pos.y, -1.0f + 1.2f, 1e-5f);
}

TEST_F(GridTool, AnEmptyGridMakesNothingButStillLogs) {
    ZoneGrid tool;
    tool.rows = 0;
    tool.cols = 4;
    EXPECT_TRUE(tool.Build().empty());
    // With no copies the corner is still worked out: 4 columns give -2.0 and 0 rows give 0.0.
    EXPECT_EQ(lines, std::vector<std::string>{"hdgfsfdf_(-2.0, 0.0, 0.0)"});
}

}  // namespace
}  // namespace zx::test
