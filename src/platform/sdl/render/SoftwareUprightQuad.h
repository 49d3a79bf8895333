// An upright picture quad among a geometry call's triangles (the round end of a line on the disc), found
// and drawn as its two triangles would draw it, at a fraction of their cost.
#pragma once

#include <SDL.h>

namespace zx::sdl {

// Whether the two triangles from `index` are an upright picture quad as the painter lays one out (corners
// clockwise from the top left, indices 0 1 2 0 2 3), in one colour.
bool UprightQuadAt(const SDL_Vertex* v, const int* index, int count);

// An upright picture quad (corners clockwise from the top left, target pixels) as its two triangles draw
// it: the pixels whose centres lie inside, each the nearest texel times the colour.
void DrawUprightQuad(const SDL_Surface& picture, const SDL_Vertex c[4], SDL_Surface& target,
                     const SDL_Rect& clip);

}  // namespace zx::sdl
