// Turned and sheared pictures, and any other triangles, for the software renderer. SDL's software renderer
// draws textured triangles one at a time through a scratch surface; a picture quad is a parallelogram, so
// each pixel of the target maps straight back to the picture instead, filtered between texels as OpenGL
// draws it; other triangles take the nearest texel, as SDL's own do.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

class HelperThread;

// Where the software renderer's picture lives and how to read the pixels of a texture drawn into it.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Rect viewport{0, 0, 0, 0};  // the renderer's viewport on the surface
    // The 32-bit pixels a texture was made from, or null when they were not kept.
    std::function<const SDL_Surface*(SDL_Texture*)> pixelsOf;
    // When set, large pictures are drawn in two bands of rows, one of them on this thread.
    HelperThread* helper = nullptr;
};

// Draws the parallelogram spanned by `corners` (top left, top right, bottom left, in target pixels) with
// the part `uv` (left, top, right, bottom in 0..1) of `picture`, filtered, tinted and blended by alpha,
// into `target` inside `clip`. Both surfaces must be 32 bits a pixel.
void DrawParallelogram(const SDL_Surface& picture, const SDL_FPoint corners[3], const float uv[4],
                       SDL_Color tint, SDL_Surface& target, const SDL_Rect& clip);

// Draws a geometry call made of picture quads (as the painter builds them) this way; false, drawing
// nothing, when it is something else (lines, fans) or its pixels are unknown.
bool DrawQuads(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target, const SDL_Rect& clip);

// Draws one triangle (target pixels) with colours and texture coordinates interpolated across it, the
// nearest texel of `picture` (or white without one) times the colour, blended by alpha into `target`
// inside `clip`. Pixels on an edge shared by two triangles are drawn by one of them only (the top-left
// rule), so a see-through shape made of triangles shows no seams.
void DrawTriangle(const SDL_Surface* picture, const SDL_Vertex corners[3], SDL_Surface& target,
                  const SDL_Rect& clip);

// Draws any geometry call this way, triangle by triangle; false, drawing nothing, when its texture's
// pixels are unknown.
bool DrawTriangles(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
                   const SDL_Rect& clip);

}  // namespace zx::sdl
