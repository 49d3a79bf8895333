// A segment collider: a line that other trigger volumes can touch, fixed in the world where it was set.
#pragma once

#include "engine/physics/Collider2D.h"

namespace zx {

class EdgeCollider2D : public Collider2D {
  public:
    // World points, not local ones: the collider keeps the place it was given when its object moves on.
    Vector2 pointA;
    Vector2 pointB;

    const EdgeCollider2D* AsEdge() const override { return this; }
    // True when the segment crosses or touches the axis-aligned box of this centre and half extents.
    bool TouchesBox(Vector2 center, Vector2 halfExtents) const;
};

// True when the segment a-b crosses or touches the box.
bool SegmentTouchesBox(Vector2 a, Vector2 b, Vector2 center, Vector2 halfExtents);

}  // namespace zx
