// The colliders in play: point queries, taps, and trigger enter/stay/exit read once a frame.
#pragma once

#include <utility>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/scene/Object.h"

namespace zx {

class Physics {
  public:
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

    // The collider drawn in front (lowest z) at a world point, in the given layers, or null.
    Collider2D* OverlapPoint(Vector2 point, int layerMask = ~0,
                             PhysicsWorld world = PhysicsWorld::TwoD) const;
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = ~0,
                                             PhysicsWorld world = PhysicsWorld::TwoD) const;

    // The front collider at a world point that a finger can reach: the 2D world first, then the 3D one.
    Collider2D* TouchTarget(Vector2 worldPoint) const;
    // Sends the tap hook to the behaviours of the front collider at a world point; true when one was hit.
    bool Tap(Vector2 worldPoint);
    void StepTriggers();

  private:
    // The live pairs that overlap now, in the order of their colliders' registration.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> OverlappingPairs();

    // Plain pointers, so that the frame's look for an active trigger reads nothing but the colliders: a
    // collider leaves the list when it is disabled and, at the latest, when it is destroyed.
    std::vector<Collider2D*> colliders_;
    // Scratch of OverlappingPairs, kept so that a frame allocates nothing for it.
    std::vector<Collider2D*> live_;
    std::vector<TriggerBox> boxes_;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> touching_;
};

}  // namespace zx
