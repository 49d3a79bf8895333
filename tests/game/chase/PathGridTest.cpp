// The zone map's grid search: shortest ways round walls and rope, no corner cutting, the same answer every
// time.
#include <gtest/gtest.h>

#include "game/chase/PathGrid.h"

namespace zx::test {
namespace {

// 10 x 10 cells of 1 unit from (0, 0); a wall across row 5 with a gap at column 8.
PathGrid WalledGrid() {
    PathGrid grid({0, 0}, 10, 10, 1);
    grid.AddWall({0, 5}, {8, 6});
    grid.AddWall({9, 5}, {10, 6});
    return grid;
}

float Length(Vector2 from, const std::vector<Vector2>& path) {
    float total = 0;
    for (Vector2 step : path) {
        total += Vector2::Distance(from, step);
        from = step;
    }
    return total;
}

TEST(PathGrid, GoesRoundAWallThroughItsGap) {
    PathGrid grid = WalledGrid();
    auto path = grid.FindPath({1.5f, 8.5f}, {1.5f, 1.5f});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->back(), Vector2(1.5f, 1.5f));
    bool throughGap = false;
    for (Vector2 step : *path) {
        EXPECT_FALSE(grid.Blocked(*grid.CellAt(step))) << step.x << "," << step.y;
        throughGap = throughGap || (step == Vector2(8.5f, 5.5f));
    }
    EXPECT_TRUE(throughGap);
    // The shortest way with no corner cut: the gap is entered from straight above and left straight below, so
    // (1, 8) to (8, 6) is 2 diagonal and 5 straight steps, two straight through the gap to (8, 4), and from
    // there to (1, 1) 3 diagonal and 4 straight.
    EXPECT_NEAR(Length({1.5f, 8.5f}, *path), 5 * 1.41421f + 11, 0.01f);
}

TEST(PathGrid, RopeAcrossTheGapShutsTheWay) {
    PathGrid grid = WalledGrid();
    grid.BlockSegment({8, 5.5f}, {9, 5.5f}, 0.05f);
    EXPECT_FALSE(grid.FindPath({1.5f, 8.5f}, {1.5f, 1.5f}).has_value());
    grid.ClearBlocks();
    EXPECT_TRUE(grid.FindPath({1.5f, 8.5f}, {1.5f, 1.5f}).has_value()) << "cleared blocks open the gap";
}

TEST(PathGrid, NeverCutsACornerBetweenTwoBlockedCells) {
    PathGrid grid({0, 0}, 3, 3, 1);
    grid.BlockBox({1, 0}, {2, 1});  // right of the start
    grid.BlockBox({0, 1}, {1, 2});  // above the start
    EXPECT_FALSE(grid.FindPath({0.5f, 0.5f}, {1.5f, 1.5f}).has_value());
}

TEST(PathGrid, AChaserUnderTheRopeCanStillLeaveItsCell) {
    PathGrid grid({0, 0}, 5, 5, 1);
    grid.BlockBox({2, 2}, {3, 3});
    auto path = grid.FindPath({2.5f, 2.5f}, {0.5f, 0.5f});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), 2u);
}

TEST(PathGrid, TheSameSearchGivesTheSamePath) {
    PathGrid grid({0, 0}, 12, 12, 1);
    grid.AddWall({3, 3}, {9, 4});
    auto first = grid.FindPath({6.5f, 10.5f}, {6.5f, 0.5f});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid.FindPath({6.5f, 10.5f}, {6.5f, 0.5f}), first);
    }
}

TEST(PathGrid, PointsOffTheGridHaveNoPath) {
    PathGrid grid({0, 0}, 4, 4, 1);
    EXPECT_FALSE(grid.FindPath({-1, 1}, {1, 1}).has_value());
    EXPECT_FALSE(grid.FindPath({1, 1}, {1, 4.0f}).has_value());
    EXPECT_FALSE(grid.CellAt({std::nanf(""), 1}).has_value());
}

}  // namespace
}  // namespace zx::test
