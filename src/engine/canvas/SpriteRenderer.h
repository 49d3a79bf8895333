// Draws one picture in the world at its object's transform; drawn by sortingOrder, then z, then tree order.
#pragma once

#include <string>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class SpriteRenderer : public Behaviour {
  public:
    std::string sprite;  // art name under data/art
    Vector2 size{1, 1};  // world units at scale 1
    Color color = Color::White();
    bool flipX = false;
    int sortingOrder = 0;
};

}  // namespace zx
