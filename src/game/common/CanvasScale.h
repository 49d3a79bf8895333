// How the screen canvas and the world line up, for effects that fly between a world object and a label.
#pragma once

namespace zx {

// Canvas units a world unit spans with the camera at its rest size: the 1920-unit canvas shows 10 world
// units. Arc radii are given in world units and flown in canvas units.
inline constexpr float kCanvasUnitsPerWorldUnit = 192;

}  // namespace zx
