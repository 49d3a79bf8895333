// Proves a board: walks every path a finger can draw from a start button under the neighbour rule and
// counts the committed paths that beat the boss, keeping the strongest one.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/BoardFile.h"

namespace zx {

struct BoardSolution {
    int64_t wins = 0;           // committed paths (two buttons or more) whose army beats the boss
    int64_t losses = 0;         // committed paths whose army is at most the boss's
    bool complete = true;       // false when the board has more paths than the solver walks
    int64_t bestArmy = 0;       // the strongest committed path's army; 0 when no path can be committed
    std::vector<int> bestPath;  // button indices, start button first; empty when none can be committed
    // What a careless finger collects: from the start that does best, always on to the richest free
    // neighbour until none is left.
    int64_t carelessArmy = 0;
    std::vector<int> carelessPath;

    int64_t Paths() const { return wins + losses; }
    bool Winnable() const { return wins > 0; }
};

class BoardSolver {
  public:
    // Beyond this many paths a board is too large to prove by walking it.
    static constexpr int64_t kMaxPaths = 20'000'000;

    static BoardSolution Solve(const BoardData& board);
    // The buttons a path may step to from each button; decorations never join.
    static std::vector<std::vector<int>> Neighbours(const BoardData& board);
};

}  // namespace zx
