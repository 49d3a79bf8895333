#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

namespace zx {

void Collider2D::OnEnable() {
    Engine::Get().GetPhysics().Add(*this);
}
void Collider2D::OnDisable() {
    Engine::Get().GetPhysics().Remove(*this);
}

Vector2 Collider2D::Center() const {
    Vector3 scale = transform().LossyScale();
    Vector3 position = transform().Position();
    return {position.x + offset.x * scale.x, position.y + offset.y * scale.y};
}

Vector2 Collider2D::HalfExtents() const {
    Vector3 scale = transform().LossyScale();
    return {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
}

bool Collider2D::Contains(Vector2 point) const {
    if (AsEdge()) {
        return false;
    }
    Vector2 c = Center();
    Vector2 h = HalfExtents();
    return std::abs(point.x - c.x) <= h.x && std::abs(point.y - c.y) <= h.y;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    const EdgeCollider2D* edge = AsEdge();
    const EdgeCollider2D* otherEdge = other.AsEdge();
    if (edge || otherEdge) {
        // Two segments never trigger each other; a segment meets a box where it crosses it.
        if (edge && otherEdge) {
            return false;
        }
        return edge ? edge->TouchesBox(other.Center(), other.HalfExtents())
                    : otherEdge->TouchesBox(Center(), HalfExtents());
    }
    Vector2 a = Center(), b = other.Center();
    Vector2 ha = HalfExtents(), hb = other.HalfExtents();
    return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y;
}

}  // namespace zx
