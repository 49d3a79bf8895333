/*
 * Draws the geometry calls of a display list straight into the software target's surface. Both
 * entry points work in two passes: the first checks the whole call without touching the surface,
 * so that a false return leaves the target as it was, and the second locks the surface and draws.
 * Vertices are relative to the viewport, so each one is moved by the viewport's origin before it
 * reaches the rasterizers. Quads go out as parallelograms, the larger ones in two bands when there
 * is a helper; triangles go one by one, except that upright picture quads are taken whole.
 */
#include "platform/sdl/render/SoftwareQuads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/render/HelperThread.h"
#include "platform/sdl/render/SoftwareUprightQuad.h"

namespace zx::sdl {

namespace {

// A picture covering at least this many pixels is worth handing half of to another thread.
constexpr int kSharedPixels = 128 * 128;

// The parallelogram's pixels inside `clip` as two bands of rows, when there are enough of them.
bool SplitLarge(const SDL_FPoint corners[3], const SDL_Rect& clip, SDL_Rect& upper, SDL_Rect& lower) {
    // The fourth corner follows from the other three: c1 + c2 - c0. The box round all four decides
    // the split, so a turned picture counts more pixels than it covers.
    float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[1].x + corners[2].x - corners[0].x};
    float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[1].y + corners[2].y - corners[0].y};
    int left = int(std::floor(*std::min_element(xs, xs + 4))),
        top = int(std::floor(*std::min_element(ys, ys + 4)));
    SDL_Rect box{left, top, int(std::ceil(*std::max_element(xs, xs + 4))) - left,
                 int(std::ceil(*std::max_element(ys, ys + 4))) - top};
    SDL_Rect area;
    if (!SDL_IntersectRect(&box, &clip, &area) || area.w * area.h < kSharedPixels || area.h < 2) {
        return false;
    }
    // The bands share no row, so two threads can write them at once. With an odd height the lower
    // one takes the extra row: 101 rows split into 50 and 51.
    upper = {area.x, area.y, area.w, area.h / 2};
    lower = {area.x, area.y + upper.h, area.w, area.h - upper.h};
    return true;
}

}  // namespace

bool DrawQuads(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
               const SDL_Rect& clip) {
    // Four vertices and six indices make a quad, so 8 vertices must come with exactly 12 indices.
    if (!target.surface || !op.texture || !target.pixelsOf || op.vertexCount % 4 != 0 ||
        op.indexCount != op.vertexCount / 4 * 6) {
        return false;
    }
    const SDL_Surface* picture = target.pixelsOf(op.texture);
    if (!picture) {
        return false;
    }
    const SDL_Vertex* v = list.vertices.data() + op.firstVertex;
    const int* index = list.indices.data() + op.firstIndex;
    // Each quad as the painter lays it out: corners clockwise from the top left, one colour.
    for (int q = 0; q < op.vertexCount / 4; ++q) {
        // Matching this pattern exactly also keeps every index inside the call's vertices, so no
        // separate range check is needed.
        const int expected[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            if (index[q * 6 + i] != q * 4 + expected[i]) {
                return false;
            }
        }
        const SDL_Vertex* c = v + q * 4;
        for (int i = 1; i < 4; ++i) {
            if (std::memcmp(&c[i].color, &c[0].color, sizeof(SDL_Color)) != 0) {
                return false;
            }
        }
        // Only the texture coordinates of two opposite corners are passed on, so the picture's
        // part must be an upright rectangle in texture space.
        if (c[1].tex_coord.y != c[0].tex_coord.y || c[3].tex_coord.x != c[0].tex_coord.x ||
            c[2].tex_coord.x != c[1].tex_coord.x || c[2].tex_coord.y != c[3].tex_coord.y) {
            return false;
        }
    }
    LockedTarget locked(target, clip);
    const SDL_Rect& viewport = locked.viewport;
    for (int q = 0; q < op.vertexCount / 4; ++q) {
        const SDL_Vertex* c = v + q * 4;
        SDL_FPoint corners[3];
        for (int i = 0; i < 3; ++i) {
            // Corners run clockwise, so the bottom left is c[3], not c[2].
            const SDL_Vertex& corner = c[i == 2 ? 3 : i];
            corners[i] = {corner.position.x + float(viewport.x), corner.position.y + float(viewport.y)};
        }
        float uv[4] = {c[0].tex_coord.x, c[0].tex_coord.y, c[2].tex_coord.x, c[2].tex_coord.y};
        SDL_Rect upper, lower;
        if (target.helper && SplitLarge(corners, locked.clip, upper, lower)) {
            target.helper->Share(
                [&] { DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, lower); },
                [&] { DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, upper); });
        } else {
            DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, locked.clip);
        }
    }
    return true;
}

bool DrawTriangles(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
                   const SDL_Rect& clip) {
    if (!target.surface || op.indexCount % 3 != 0) {
        return false;
    }
    const SDL_Surface* picture = nullptr;
    if (op.texture) {
        // A call without a texture is drawn in vertex colours alone; one whose texture has no
        // known pixels is refused.
        picture = target.pixelsOf ? target.pixelsOf(op.texture) : nullptr;
        if (!picture) {
            return false;
        }
    }
    const SDL_Vertex* v = list.vertices.data() + op.firstVertex;
    const int* index = list.indices.data() + op.firstIndex;
    // Indices may come in any order here, so each is checked against the call's vertices before
    // anything is drawn.
    for (int i = 0; i < op.indexCount; ++i) {
        if (index[i] < 0 || index[i] >= op.vertexCount) {
            return false;
        }
    }
    LockedTarget locked(target, clip);
    const SDL_Rect& viewport = locked.viewport;
    for (int i = 0; i < op.indexCount; i += 3) {
        if (picture && UprightQuadAt(v, index + i, op.indexCount - i)) {
            SDL_Vertex corners[4];
            for (int k = 0; k < 4; ++k) {
                corners[k] = v[index[i] + k];
                corners[k].position.x += float(viewport.x);
                corners[k].position.y += float(viewport.y);
            }
            DrawUprightQuad(*picture, corners, locked.surface, locked.clip);
            // Together with the loop's own step this skips the six indices of both triangles: from
            // i = 6 the next is 12.
            i += 3;
            continue;
        }
        SDL_Vertex corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] = v[index[i + k]];
            corners[k].position.x += float(viewport.x);
            corners[k].position.y += float(viewport.y);
        }
        DrawTriangle(picture, corners, locked.surface, locked.clip);
    }
    return true;
}

}  // namespace zx::sdl
