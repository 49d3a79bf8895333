// A polyline in the world with a width and colour: the roads between route points.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class LineRenderer : public Behaviour {
  public:
    std::vector<Vector3> positions;  // world positions unless useWorldSpace is false
    bool useWorldSpace = true;
    float width = 0.1f;
    Color color = Color::White();
    int sortingOrder = 0;
};

}  // namespace zx
