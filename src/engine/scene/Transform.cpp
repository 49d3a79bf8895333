/*
 * Converts points, angles and scales between an object's local space and the world by recursing
 * through its parents. Nothing is cached: each query walks up to the root, so a changed parent
 * shows in the next read. The setters store local values, worked out from the parent's placement
 * at the time of the call. Sibling order is passed on to the owning object.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace zx {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    // Scale, then rotation, then offset. With scale 2, rotation 90 and position (5, 0), the local
    // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vector3 placed = Rotate(scaled, localRotationZ) + localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(placed) : placed;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    // Undoes TransformPoint from the outermost parent inwards: offset, rotation, then scale.
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = Rotate(inParent - localPosition, -localRotationZ);
    // An axis scaled to 0 has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    // localPosition is already in the parent's space, so this object's own scale and rotation play
    // no part.
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    const Transform* parent = Parent();
    return localRotationZ + (parent ? parent->RotationZ() : 0.0f);
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* parent = Parent();
    localRotationZ = worldDegrees - (parent ? parent->RotationZ() : 0.0f);
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) {
        return localScale;
    }
    Vector3 p = parent->LossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

int Transform::SiblingIndex() const {
    return owner_.SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_.SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    owner_.SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    owner_.SetSiblingIndex(0);
}

}  // namespace zx
