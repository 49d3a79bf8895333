/*
 * Tests a segment against an upright box by narrowing the stretch of it, from 0 at one end to 1 at
 * the other, that lies inside both slabs.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace zx {

bool SegmentTouchesBox(Vector2 a, Vector2 b, Vector2 center, Vector2 halfExtents) {
    // Clip the segment's parameter range against each slab of the box.
    float enter = 0, leave = 1;
    const float start[2] = {a.x - center.x, a.y - center.y};
    const float delta[2] = {b.x - a.x, b.y - a.y};
    const float half[2] = {halfExtents.x, halfExtents.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this slab there is nothing to divide by: the whole segment is inside it or
        // outside.
        if (std::abs(delta[axis]) < 1e-9f) {
            if (std::abs(start[axis]) > half[axis]) {
                return false;
            }
            continue;
        }
        // From x -2 to 2 against a half width of 1, the stretch is 0.25 to 0.75.
        float t1 = (-half[axis] - start[axis]) / delta[axis];
        float t2 = (half[axis] - start[axis]) / delta[axis];
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

bool EdgeCollider2D::TouchesBox(Vector2 center, Vector2 halfExtents) const {
    return SegmentTouchesBox(pointA, pointB, center, halfExtents);
}

}  // namespace zx
