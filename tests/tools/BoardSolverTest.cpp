// The board solver against small hand-made boards: which buttons touch, which paths count, and what the
// best and the careless finger collect.
#include <gtest/gtest.h>

#include "game/solver/BoardSolver.h"

namespace zx {
namespace {

struct B {
    float x, y;
    int army;
    bool start = false;
    bool decor = false;
};

B Decor(float x, float y) {
    return {x, y, 0, false, true};
}

BoardData Board(int boss, const std::vector<B>& buttons) {
    BoardData board;
    board.armyBoss = boss;
    for (const B& b : buttons) {
        board.buttons.push_back({{b.x, b.y}, b.decor ? TypeBtn::Decor : TypeBtn::User, b.start, b.army});
    }
    return board;
}

TEST(BoardSolver, ButtonsTouchInTheirRowOrColumnUpTo100Apart) {
    BoardData board = Board(0, {{0, 0, 1, true},
                                {100, 0, 1},      // right, exactly 100: touches
                                {0, 100.5f, 1},   // above, just over 100: does not
                                {100, 100, 1},    // diagonal: does not
                                {0.05f, -60, 1},  // below, within the 0.1 column tolerance
                                Decor(-100, 0)});
    std::vector<std::vector<int>> n = BoardSolver::Neighbours(board);
    EXPECT_EQ(n[0], (std::vector<int>{1, 4}));
    EXPECT_EQ(n[1], (std::vector<int>{0, 3}));
    EXPECT_TRUE(n[5].empty());
}

TEST(BoardSolver, CountsEveryCommittablePathFromEachStart) {
    // A 2x2 square from one start corner: six paths of two buttons or more; the press alone is a cancel.
    BoardData square = Board(5, {{0, 0, 1, true}, {100, 0, 2}, {0, 100, 3}, {100, 100, 4}});
    BoardSolution s = BoardSolver::Solve(square);
    EXPECT_EQ(s.Paths(), 6);
    // Armies: 3, 7, 10, 4, 8, 10.
    EXPECT_EQ(s.wins, 4);
    EXPECT_EQ(s.losses, 2);
    EXPECT_EQ(s.bestArmy, 10);
    EXPECT_EQ(s.bestPath, (std::vector<int>{0, 1, 3, 2}));

    // A second start doubles the ways in; a start crossed mid-path joins like any button.
    square.buttons[3].isStart = true;
    EXPECT_EQ(BoardSolver::Solve(square).Paths(), 12);
}

TEST(BoardSolver, AnArmyEqualToTheBossLoses) {
    BoardSolution s = BoardSolver::Solve(Board(7, {{0, 0, 3, true}, {100, 0, 4}}));
    EXPECT_EQ(s.wins, 0);
    EXPECT_EQ(s.losses, 1);
    EXPECT_FALSE(s.Winnable());
}

TEST(BoardSolver, DecorationsStandInTheWay) {
    // Start 1 - decoration - 50: the rich button sits 200 from the start, beyond the decoration.
    BoardSolution s =
        BoardSolver::Solve(Board(10, {{0, 0, 1, true}, Decor(100, 0), {200, 0, 50}, {0, 100, 2}}));
    EXPECT_EQ(s.Paths(), 1);
    EXPECT_EQ(s.bestArmy, 3);
    EXPECT_FALSE(s.Winnable());
}

TEST(BoardSolver, TheCarelessFingerTakesTheRichestNeighbourEachTime) {
    // From the start the 9 leads into a dead end; the patient way takes the 1 and then the long row.
    //   9 - start(1)
    //          |
    //          1 - 5 - 5 - 5
    BoardData board = Board(
        16, {{0, 0, 1, true}, {-100, 0, 9}, {0, -100, 1}, {100, -100, 5}, {200, -100, 5}, {300, -100, 5}});
    BoardSolution s = BoardSolver::Solve(board);
    EXPECT_EQ(s.carelessArmy, 10);
    EXPECT_EQ(s.carelessPath, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.bestArmy, 17);
    EXPECT_EQ(s.bestPath, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_GT(s.bestArmy, board.armyBoss);
    EXPECT_LE(s.carelessArmy, board.armyBoss);
}

TEST(BoardSolver, NegativeButtonsTakeArmyAway) {
    // The -4 is the toll on the only way to the 10.
    BoardSolution s = BoardSolver::Solve(Board(8, {{0, 0, 2, true}, {100, 0, -4}, {200, 0, 10}}));
    EXPECT_EQ(s.Paths(), 2);
    EXPECT_EQ(s.bestArmy, 8);
    EXPECT_FALSE(s.Winnable());
}

}  // namespace
}  // namespace zx
