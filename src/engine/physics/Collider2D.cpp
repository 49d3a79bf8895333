/*
 * Measures boxes from their object's current transform on each call and tests them against points,
 * other boxes and edges. Enabling puts a collider on the physics' list and disabling takes it off.
 * The geometric tests do not look at enabled state, world or layer, so callers filter by those
 * first.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Half the box's extent along a world axis.
float Reach(const Collider2D& box, Vector2 axis) {
    // A 2 x 2 box turned 45 degrees reaches 0.707 + 0.707 = 1.414 along world x.
    auto [ax, ay] = box.Axes();
    Vector2 h = box.HalfExtents();
    return h.x * std::abs(Dot(ax, axis)) + h.y * std::abs(Dot(ay, axis));
}

}  // namespace

Collider2D::~Collider2D() {
    // The engine may already be gone when a collider is destroyed, so its existence is checked
    // before asking it for the list.
    if (listed_ && Engine::Exists()) {
        Engine::Get().GetPhysics().Remove(*this);
    }
}

void Collider2D::OnEnable() {
    Engine::Get().GetPhysics().Add(*this);
}
void Collider2D::OnDisable() {
    Engine::Get().GetPhysics().Remove(*this);
}

Vector2 Collider2D::Center() const {
    Vector3 scale = transform().LossyScale();
    Vector3 position = transform().Position();
    // The offset is scaled but not turned, even for an oriented box.
    return {position.x + offset.x * scale.x, position.y + offset.y * scale.y};
}

Vector2 Collider2D::HalfExtents() const {
    Vector3 scale = transform().LossyScale();
    return {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
}

std::pair<Vector2, Vector2> Collider2D::Axes() const {
    if (!oriented) {
        return {{1, 0}, {0, 1}};
    }
    float radians = transform().RotationZ() * kDegToRad;
    float c = std::cos(radians), s = std::sin(radians);
    return {{c, s}, {-s, c}};
}

bool Collider2D::Contains(Vector2 point) const {
    if (AsEdge()) {
        return false;
    }
    Vector2 d = point - Center();
    auto [ax, ay] = Axes();
    Vector2 h = HalfExtents();
    return std::abs(Dot(d, ax)) <= h.x && std::abs(Dot(d, ay)) <= h.y;
}

// Separating axes: two boxes overlap unless one of their four edge directions keeps them apart.
bool Collider2D::Overlaps(const Collider2D& other) const {
    if (const EdgeCollider2D* edge = AsEdge() ? AsEdge() : other.AsEdge()) {
        // Two segments never trigger each other; a segment meets a box where it crosses its upright box.
        if (AsEdge() && other.AsEdge()) {
            return false;
        }
        const Collider2D& box = AsEdge() ? other : *this;
        return edge->TouchesBox(box.Center(), box.HalfExtents());
    }
    Vector2 d = other.Center() - Center();
    auto [ax, ay] = Axes();
    auto [bx, by] = other.Axes();
    for (Vector2 axis : {ax, ay, bx, by}) {
        // Strictly greater, so boxes that just touch do overlap: with reaches of 1 and 1 and
        // centres 2 apart, 2 > 2 fails.
        if (std::abs(Dot(d, axis)) > Reach(*this, axis) + Reach(other, axis)) {
            return false;
        }
    }
    return true;
}

}  // namespace zx
