// One frame's drawing as a list of renderer calls, kept so that the frame can be compared with the one
// before and replayed, whole or only inside the rectangles that changed.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zx::sdl {

struct DrawOp {
    enum class Kind { Copy, Geometry, Fill };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    SDL_Color tint{255, 255, 255, 255};
    // Copy: the part of the texture, where it goes, and its mirroring; Fill: `dst` alone.
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // Geometry: a range of the list's vertices and indices.
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // The pixels the call can touch (filtering included) and what it draws, for comparing frames.
    SDL_Rect bounds{0, 0, 0, 0};
    uint64_t hash = 0;
};

struct DisplayList {
    std::vector<DrawOp> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // relative to each op's first vertex

    void Clear() {
        ops.clear();
        vertices.clear();
        indices.clear();
    }
};

struct SoftwareTarget;

// Whether the call paints every pixel of `area` with no see-through: an opaque picture copied over it whole.
bool CoversOpaquely(const DrawOp& op, const SDL_Rect& area);
// The whole pixels a call paints with no see-through (an opaque picture or box); false when it has none.
bool OpaqueArea(const DrawOp& op, SDL_Rect& inner);
// `area` cut along the edges of the topmost opaque call over part of it: the part it covers first, then
// the strips around it; `area` alone when no opaque call reaches into it, or one covers all of it. Each
// part can then start drawing at its own last cover.
std::vector<SDL_Rect> SplitAtCover(const DisplayList& list, const SDL_Rect& area);
// The first call that shows inside `area` among those before `end`: the last one that covers it opaquely,
// or 0 when none does (then what was there before shows through the first calls).
size_t FirstShown(const DisplayList& list, const SDL_Rect& area, size_t end = SIZE_MAX);

// The part of a copy that lands inside `area`: its source cut to the texels that reach the area, plus
// `margin` texels each side where the picture has them, and its destination cut to match at the same
// scale. False when nothing of it lands there.
bool CropCopy(const SDL_Rect& src, const SDL_FRect& dst, const SDL_Rect& area, int margin,
              SDL_Rect& croppedSrc, SDL_FRect& croppedDst);

// Sends the calls from `first` up to `end` to the renderer; with `clip`, only inside it (and only the calls
// that reach it). With a software target, picture quads are drawn straight into its pixels, and copies that
// reach past the clip are cut to it first (SDL's software renderer scales those through a scratch surface
// as large as the whole picture).
void Replay(SDL_Renderer* renderer, const DisplayList& list, const SDL_Rect* clip = nullptr,
            const SoftwareTarget* software = nullptr, size_t first = 0, size_t end = SIZE_MAX);

}  // namespace zx::sdl
