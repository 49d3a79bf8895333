// The circular arc of a flight: an army effect from a button to the hero's army number, a coin to the
// balance.
#pragma once

#include "core/Math.h"

namespace zx {

struct ArcPath {
    Vector2 start;
    Vector2 end;
    Vector2 centre;
    float radius = 0;  // the arc's radius after widening to the chord
    float a0 = 0;      // angle of start around the centre
    float sweep = 0;   // signed angle of the shorter way round, in [-pi, pi)

    // `radius` is signed: positive bows the arc out to the left of the way from start to end. A chord longer
    // than the circle's diameter widens the arc to a half circle around the chord's middle.
    static ArcPath Make(Vector2 start, Vector2 end, float radius);
    // The point at progress p (0 at start, 1 at the end of the sweep).
    Vector2 PointAt(float p) const;
};

}  // namespace zx
