// A 2D affine placement for drawing: world or canvas units to pixels, built up along the scene tree.
#pragma once

#include <cmath>

#include "core/Math.h"

namespace zx::sdl {

// p' = (a*x + b*y + tx, c*x + d*y + ty)
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }

    // How much a unit length grows on each axis; used to pick raster sizes.
    float ScaleX() const { return std::sqrt(a * a + c * c); }
    float ScaleY() const { return std::sqrt(b * b + d * d); }

    static Affine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise degrees in a y-up space.
    static Affine Rotate(float degrees) {
        if (degrees == 0) {
            return {};
        }
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, sn, cs, 0, 0};
    }
    // The same order as Transform: scale, then rotate, then move.
    static Affine Local(Vector3 position, float rotationDegrees, Vector3 scale) {
        return Translate(position.XY()) * Rotate(rotationDegrees) * Scale(scale.x, scale.y);
    }
};

// No turn or shear: rectangles stay upright rectangles.
inline bool AxisAligned(const Affine& m) {
    return std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f;
}

}  // namespace zx::sdl
