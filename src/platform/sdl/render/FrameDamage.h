// Where two recorded frames can differ: the area of every call that is not the same at the same place in
// both lists, gathered on a grid of tiles into a few rectangles. Outside them every pixel is drawn by the
// same calls in the same order, so it is unchanged.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

// Rectangles within (0, 0)..(width, height), none overlapping; empty when the frames draw the same.
std::vector<SDL_Rect> FrameDamage(const DisplayList& before, const DisplayList& after, int width, int height);

}  // namespace zx::sdl
