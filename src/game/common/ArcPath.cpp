/*
 * Works out a circle's centre, start angle and sweep once in Make, so that PointAt only has to
 * advance the angle and convert it to a point.
 */
#include "game/common/ArcPath.h"

#include <cmath>
#include <numbers>

namespace zx {

ArcPath ArcPath::Make(Vector2 start, Vector2 end, float radius) {
    ArcPath arc;
    arc.start = start;
    arc.end = end;
    Vector2 chord = end - start;
    float length = chord.Magnitude();
    float r = radius;
    float big = std::fabs(r);
    if (length > 2 * big) {
        big = length / 2;
        r = length / 2;
    }
    if (length <= 0) {
        // No chord, no normal to turn about: the effect stays where it started.
        arc.centre = start;
        return arc;
    }
    arc.radius = big;
    Vector2 normal = Vector2(chord.y, -chord.x) * (1.0f / length);
    float sign = r >= 0 ? 1.0f : -1.0f;
    float h = sign * std::sqrt(std::fmax(0.0f, r * r - length * length / 4));
    arc.centre = start + chord * 0.5f + normal * h;
    arc.a0 = std::atan2(start.y - arc.centre.y, start.x - arc.centre.x);
    float a1 = std::atan2(end.y - arc.centre.y, end.x - arc.centre.x);
    constexpr float pi = std::numbers::pi_v<float>;
    // Adding 5 pi keeps the fmod argument positive, so the result wraps to the shorter way: a
    // difference of 1.5 pi becomes 6.5 pi, then 0.5 pi, then -0.5 pi.
    arc.sweep = std::fmod(a1 - arc.a0 + 5 * pi, 2 * pi) - pi;
    return arc;
}

Vector2 ArcPath::PointAt(float p) const {
    float angle = a0 + p * sweep;
    return centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
}

}  // namespace zx
