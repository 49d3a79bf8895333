// A backdrop drawn for a 9:16 frame, carried on to the sides of a wider window: copies beside it, every
// other one mirrored so each seam meets its own edge.
#pragma once

#include "engine/scene/GameObject.h"

namespace zx {

// Copies on each side of a world backdrop; two cover a 16:9 window around a 9:16 frame.
inline constexpr int kBackdropWingsPerSide = 2;

// Adds the copies of the backdrop's SpriteRenderer as children of `backdrop`.
void AddBackdropWings(GameObject& backdrop);

}  // namespace zx
