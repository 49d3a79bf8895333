/*
 * Maps world points to square cells, records which cells are closed, and finds shortest routes
 * with A*. Walls and movable blocks sit in two row-major arrays of equal size, so clearing the
 * blocks leaves the walls standing. FindPath caches nothing and reads both arrays as they are at
 * the call, so blocks must be laid again before a search that should see a change.
 */
#include "game/chase/PathGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/physics/EdgeCollider2D.h"

namespace zx {
namespace {

// 10 and 14 stand for 1 and the square root of 2, so costs add and compare as exact integers.
constexpr int kStraight = 10;
constexpr int kDiagonal = 14;

// Octile distance in the step costs above: admissible and consistent, so the first pop of the goal is best.
int Heuristic(GridCell a, GridCell b) {
    int dx = std::abs(a.col - b.col);
    int dy = std::abs(a.row - b.row);
    // Diagonal steps cover the smaller difference: 5 columns and 2 rows apart gives 50 + 8 = 58,
    // the same as 2 diagonals (28) and 3 straight steps (30).
    return kStraight * std::max(dx, dy) + (kDiagonal - kStraight) * std::min(dx, dy);
}

struct Open {
    int f;
    int h;
    uint32_t order;  // insertion order: equal scores pop first-in, so searches repeat exactly
    size_t index;
    // With std::greater this turns the priority queue into a min-heap, so the lowest f pops first.
    bool operator>(const Open& o) const {
        if (f != o.f) {
            return f > o.f;
        }
        // On equal f the entry nearer the goal goes first, which usually expands fewer cells.
        if (h != o.h) {
            return h > o.h;
        }
        return order > o.order;
    }
};

}  // namespace

PathGrid::PathGrid(Vector2 origin, int cols, int rows, float cell)
    : origin_(origin),
      cols_(cols),
      rows_(rows),
      cell_(cell),
      walls_(size_t(cols) * size_t(rows), 0),
      blocks_(size_t(cols) * size_t(rows), 0) {}

bool PathGrid::Inside(Vector2 world) const {
    return CellAt(world).has_value();
}

std::optional<GridCell> PathGrid::CellAt(Vector2 world) const {
    float fx = (world.x - origin_.x) / cell_;
    float fy = (world.y - origin_.y) / cell_;
    // Tested before the casts: int() would truncate -0.5 to cell 0, and converting NaN or infinity
    // is undefined.
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < 0 || fy < 0 || fx >= float(cols_) ||
        fy >= float(rows_)) {
        return std::nullopt;
    }
    return GridCell{int(fx), int(fy)};
}

Vector2 PathGrid::CenterOf(GridCell cell) const {
    return {origin_.x + (float(cell.col) + 0.5f) * cell_, origin_.y + (float(cell.row) + 0.5f) * cell_};
}

void PathGrid::MarkBox(std::vector<uint8_t>& cells, Vector2 min, Vector2 max) {
    int c0 = std::max(0, int(std::floor((min.x - origin_.x) / cell_)));
    int r0 = std::max(0, int(std::floor((min.y - origin_.y) / cell_)));
    // A box ending exactly on a cell border leaves the next cell free: with origin 0 and cell 1, x
    // from 1 to 3 marks columns 1 and 2. A box wholly off the grid gives an empty range.
    int c1 = std::min(cols_ - 1, int(std::ceil((max.x - origin_.x) / cell_)) - 1);
    int r1 = std::min(rows_ - 1, int(std::ceil((max.y - origin_.y) / cell_)) - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            cells[Index({c, r})] = 1;
        }
    }
}

void PathGrid::AddWall(Vector2 min, Vector2 max) {
    MarkBox(walls_, min, max);
}

void PathGrid::ClearBlocks() {
    std::fill(blocks_.begin(), blocks_.end(), 0);
}

void PathGrid::BlockBox(Vector2 min, Vector2 max) {
    MarkBox(blocks_, min, max);
}

void PathGrid::BlockSegment(Vector2 a, Vector2 b, float halfWidth) {
    // Growing each cell's box by halfWidth on every side stands in for giving the segment a width.
    Vector2 half{cell_ / 2 + halfWidth, cell_ / 2 + halfWidth};
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (SegmentTouchesBox(a, b, CenterOf({c, r}), half)) {
                blocks_[Index({c, r})] = 1;
            }
        }
    }
}

bool PathGrid::Blocked(GridCell cell) const {
    // Off-grid counts as blocked, and the test must precede Index, which checks no range.
    if (!InGrid(cell.col, cell.row)) {
        return true;
    }
    size_t i = Index(cell);
    return walls_[i] != 0 || blocks_[i] != 0;
}

std::optional<std::vector<Vector2>> PathGrid::FindPath(Vector2 from, Vector2 to) const {
    std::optional<GridCell> start = CellAt(from);
    std::optional<GridCell> goal = CellAt(to);
    if (!start || !goal) {
        return std::nullopt;
    }
    auto walkable = [&](GridCell c) { return c == *start || c == *goal || !Blocked(c); };
    const size_t count = size_t(cols_) * size_t(rows_);
    std::vector<int> cost(count, std::numeric_limits<int>::max());
    std::vector<size_t> cameFrom(count, count);
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    uint32_t order = 0;
    cost[Index(*start)] = 0;
    open.push({Heuristic(*start, *goal), Heuristic(*start, *goal), order++, Index(*start)});
    static constexpr int kSteps[8][2] = {{1, 0}, {0, 1},  {-1, 0},  {0, -1},
                                         {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        GridCell here{int(top.index % size_t(cols_)), int(top.index / size_t(cols_))};
        if (here == *goal) {
            std::vector<Vector2> path;
            // Follows the parents back from the goal and leaves the start out, so two points in
            // one cell give an empty path, not nullopt.
            for (size_t i = top.index; i != Index(*start); i = cameFrom[i]) {
                path.push_back(CenterOf({int(i % size_t(cols_)), int(i / size_t(cols_))}));
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        // A cheaper route pushes a cell again instead of updating its old entry. f - h is the cost
        // at push time; if it exceeds the present cost, the entry is stale.
        if (top.f - top.h > cost[top.index]) {
            continue;
        }
        for (const auto& step : kSteps) {
            GridCell next{here.col + step[0], here.row + step[1]};
            if (!InGrid(next.col, next.row) || !walkable(next)) {
                continue;
            }
            bool diagonal = step[0] != 0 && step[1] != 0;
            // Both cells beside a diagonal must be open: going from (2, 2) to (3, 3) needs (3, 2)
            // and (2, 3).
            if (diagonal &&
                (!walkable({here.col + step[0], here.row}) || !walkable({here.col, here.row + step[1]}))) {
                continue;
            }
            int g = cost[top.index] + (diagonal ? kDiagonal : kStraight);
            size_t n = Index(next);
            if (g < cost[n]) {
                cost[n] = g;
                cameFrom[n] = top.index;
                int h = Heuristic(next, *goal);
                open.push({g + h, h, order++, n});
            }
        }
    }
    return std::nullopt;
}

}  // namespace zx
