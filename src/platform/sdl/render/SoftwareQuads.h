// Geometry calls drawn by the CPU for the software renderer. SDL's software renderer draws textured
// triangles one at a time through a scratch surface; a picture quad is a parallelogram, so each pixel of the
// target maps straight back to the picture instead, filtered between texels as OpenGL draws it; other
// triangles take the nearest texel, as SDL's own do.
#pragma once

#include <SDL.h>

#include "platform/sdl/render/DisplayList.h"
#include "platform/sdl/render/SoftwareParallelogram.h"
#include "platform/sdl/render/SoftwareTarget.h"
#include "platform/sdl/render/SoftwareTriangle.h"

namespace zx::sdl {

// Draws a geometry call made of picture quads (as the painter builds them) this way; false, drawing
// nothing, when it is something else (lines, fans) or its pixels are unknown.
bool DrawQuads(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target, const SDL_Rect& clip);

// Draws any geometry call this way, triangle by triangle; false, drawing nothing, when its texture's
// pixels are unknown.
bool DrawTriangles(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
                   const SDL_Rect& clip);

}  // namespace zx::sdl
