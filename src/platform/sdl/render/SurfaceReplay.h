// Draws a display list into a plain 32-bit surface with no renderer behind it, from the pixels its
// textures were made from: copies as SDL's software renderer places them, triangles and picture quads
// through the software rasteriser, boxes as fills.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

class HelperThread;

// False when a call could not be drawn (a texture whose pixels are unknown); the rest are drawn still.
// With a helper, triangles are drawn in two bands of rows at once.
bool ReplayIntoSurface(const DisplayList& list, SDL_Surface& target,
                       const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf,
                       HelperThread* helper = nullptr);

}  // namespace zx::sdl
