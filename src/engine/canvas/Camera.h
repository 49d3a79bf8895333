// The main orthographic camera: position, size, and the mapping between screen pixels and the world.
#pragma once

#include <optional>

#include "core/Math.h"
#include "engine/scene/Object.h"

namespace zx {

class Camera : public Object {
  public:
    Vector3 position{0, 0, -10};
    float orthographicSize = 5;  // half the visible height in world units
    // Where the last camera tweens are taking it: a renderer prepares the pictures a zoom will need.
    std::optional<Vector3> targetPosition;
    std::optional<float> targetOrthographicSize;

    float Aspect() const;
    // Screen pixels have their origin at the top left, y down.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace zx
