// The walkable grid of a zone map and its A* search: fixed walls, plus the cells the rope and the stones
// block now.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Math.h"

namespace zx {

struct GridCell {
    int col = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

class PathGrid {
  public:
    PathGrid() = default;
    // origin is the lower-left corner of cell (0, 0); cells are `cell` world units square.
    PathGrid(Vector2 origin, int cols, int rows, float cell);

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    float Cell() const { return cell_; }
    Vector2 Origin() const { return origin_; }

    bool Inside(Vector2 world) const;
    std::optional<GridCell> CellAt(Vector2 world) const;
    Vector2 CenterOf(GridCell cell) const;

    // Walls never change; the blocks of the rope and the stones are cleared and laid again on every change.
    void AddWall(Vector2 min, Vector2 max);
    void ClearBlocks();
    void BlockBox(Vector2 min, Vector2 max);
    // Every cell the segment crosses, widened by `halfWidth` so that no diagonal step slips through it.
    void BlockSegment(Vector2 a, Vector2 b, float halfWidth);
    bool Blocked(GridCell cell) const;

    // The cell centres from the one after `from` to `to`, shortest first by 8-way steps with no corner
    // cutting; ties resolve the same way every time. The start and goal cells are walkable even when blocked
    // (a chaser standing under the rope can still leave). nullopt when no path exists.
    std::optional<std::vector<Vector2>> FindPath(Vector2 from, Vector2 to) const;

  private:
    size_t Index(GridCell c) const { return size_t(c.row) * size_t(cols_) + size_t(c.col); }
    bool InGrid(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
    void MarkBox(std::vector<uint8_t>& cells, Vector2 min, Vector2 max);

    Vector2 origin_;
    int cols_ = 0;
    int rows_ = 0;
    float cell_ = 1;
    std::vector<uint8_t> walls_;
    std::vector<uint8_t> blocks_;
};

}  // namespace zx
