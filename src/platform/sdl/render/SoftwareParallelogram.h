// A picture drawn over any parallelogram by the CPU: each pixel of the target maps straight back to the
// picture, filtered between texels as OpenGL draws it.
#pragma once

#include <SDL.h>

namespace zx::sdl {

// Draws the parallelogram spanned by `corners` (top left, top right, bottom left, in target pixels) with
// the part `uv` (left, top, right, bottom in 0..1) of `picture`, filtered, tinted and blended by alpha,
// into `target` inside `clip`. Both surfaces must be 32 bits a pixel.
void DrawParallelogram(const SDL_Surface& picture, const SDL_FPoint corners[3], const float uv[4],
                       SDL_Color tint, SDL_Surface& target, const SDL_Rect& clip);

}  // namespace zx::sdl
