// Any triangle drawn by the CPU, as SDL's software renderer draws its own: colours and texture
// coordinates interpolated across it, the nearest texel, the top-left rule on shared edges.
#pragma once

#include <SDL.h>

namespace zx::sdl {

// Draws one triangle (target pixels) with colours and texture coordinates interpolated across it, the
// nearest texel of `picture` (or white without one) times the colour, blended by alpha into `target`
// inside `clip`. Pixels on an edge shared by two triangles are drawn by one of them only (the top-left
// rule), so a see-through shape made of triangles shows no seams.
void DrawTriangle(const SDL_Surface* picture, const SDL_Vertex corners[3], SDL_Surface& target,
                  const SDL_Rect& clip);

}  // namespace zx::sdl
