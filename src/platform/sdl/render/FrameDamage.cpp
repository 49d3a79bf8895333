/*
 * Walks two call lists in step, marks on a tile grid the bounds of each pair that differs, and
 * turns the marked tiles into rectangles. Calls are paired by index, so one inserted at the front
 * shifts the rest: {A, B} against {X, A, B} marks X, A and B.
 */
#include "platform/sdl/render/FrameDamage.h"

#include <algorithm>

namespace zx::sdl {
namespace {

// Small enough that a walking figure does not drag much of the backdrop along, large enough that the
// rectangles stay few.
constexpr int kTile = 32;

bool Same(const DrawOp& a, const DrawOp& b) {
    return a.hash == b.hash && SDL_RectEquals(&a.bounds, &b.bounds);
}

class TileGrid {
  public:
    // Rounds up so that a partial last tile counts: width 100 gives (100 + 31) / 32 = 4 columns.
    TileGrid(int width, int height)
        : width_(width),
          height_(height),
          cols_((width + kTile - 1) / kTile),
          rows_((height + kTile - 1) / kTile),
          marked_(size_t(cols_) * size_t(rows_), false) {}

    void Mark(const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0 || r.x + r.w <= 0 || r.y + r.h <= 0) {
            return;
        }
        // The right and bottom edges are exclusive, hence the -1: x 30 with w 40 ends at pixel 69
        // and marks columns 0 to 2. The clamps cut off what lies outside the frame.
        int c0 = std::max(0, r.x / kTile), c1 = std::min(cols_ - 1, (r.x + r.w - 1) / kTile);
        int r0 = std::max(0, r.y / kTile), r1 = std::min(rows_ - 1, (r.y + r.h - 1) / kTile);
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                marked_[size_t(row) * size_t(cols_) + size_t(col)] = true;
            }
        }
    }

    // Runs of marked tiles along each row, stacked with the same run in the row above.
    std::vector<SDL_Rect> Rectangles() const {
        std::vector<SDL_Rect> rects;
        // Holds indices rather than pointers, since adding to `rects` can move its elements.
        std::vector<size_t> open;  // rectangles that end at the row above
        for (int row = 0; row < rows_; ++row) {
            std::vector<size_t> next;
            for (int col = 0; col < cols_;) {
                if (!marked_[size_t(row) * size_t(cols_) + size_t(col)]) {
                    ++col;
                    continue;
                }
                int start = col;
                while (col < cols_ && marked_[size_t(row) * size_t(cols_) + size_t(col)]) {
                    ++col;
                }
                // The last tile is trimmed to the frame: at width 100, column 3 runs from 96 and
                // is 4 wide.
                SDL_Rect run{start * kTile, row * kTile, std::min(col * kTile, width_) - start * kTile,
                             std::min((row + 1) * kTile, height_) - row * kTile};
                // Only a run with the same left edge and width extends the rectangle above, which
                // keeps the results from overlapping.
                auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
                    return rects[i].x == run.x && rects[i].w == run.w;
                });
                if (above != open.end()) {
                    rects[*above].h += run.h;
                    next.push_back(*above);
                } else {
                    rects.push_back(run);
                    next.push_back(rects.size() - 1);
                }
            }
            open = std::move(next);
        }
        return rects;
    }

  private:
    int width_, height_, cols_, rows_;
    std::vector<bool> marked_;
};

}  // namespace

std::vector<SDL_Rect> FrameDamage(const DisplayList& before, const DisplayList& after, int width,
                                  int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    TileGrid grid(width, height);
    size_t count = std::max(before.ops.size(), after.ops.size());
    for (size_t i = 0; i < count; ++i) {
        const DrawOp* was = i < before.ops.size() ? &before.ops[i] : nullptr;
        const DrawOp* now = i < after.ops.size() ? &after.ops[i] : nullptr;
        if (was && now && Same(*was, *now)) {
            continue;
        }
        // Both places are marked: the old one must lose the call's pixels and the new one must
        // gain them.
        if (was) {
            grid.Mark(was->bounds);
        }
        if (now) {
            grid.Mark(now->bounds);
        }
    }
    return grid.Rectangles();
}

}  // namespace zx::sdl
