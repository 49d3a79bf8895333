// A box collider: touch target, point-query target and trigger volume; axis-aligned unless it is told to
// turn with its object.
#pragma once

#include <utility>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

enum class PhysicsWorld { TwoD, ThreeD };

class EdgeCollider2D;

class Collider2D : public Behaviour {
  public:
    Vector2 size{1, 1};
    Vector2 offset;
    bool isTrigger = false;
    // Objects the game calls 3D live in a world that never meets the 2D one.
    PhysicsWorld world = PhysicsWorld::TwoD;
    // The box turns with its object's z rotation (a road drawn at an angle); off, it stays axis-aligned.
    bool oriented = false;

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;

    Vector2 Center() const;
    Vector2 HalfExtents() const;
    // Edges are no touch targets: a point never lies in one.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Collider2D& other) const;
    // The box's own axes in the world: x then y, unit length.
    std::pair<Vector2, Vector2> Axes() const;
    virtual const EdgeCollider2D* AsEdge() const { return nullptr; }

  private:
    friend class Physics;

    bool listed_ = false;  // in the physics' list of colliders
};

}  // namespace zx
