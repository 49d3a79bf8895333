// The rope line: a sprite stretched between its two heads every frame, and an edge collider along it that is
// rebuilt only when the line starts and when a head is let go.
#pragma once

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class EdgeCollider2D;

class RopeLine : public Behaviour {
  public:
    static constexpr float kHeight = 0.1f;

    Ref<GameObject> head1;
    Ref<GameObject> head2;
    Ref<EdgeCollider2D> edge;  // the collider now in force
    int rebuilds = 0;

    void Start() override;
    void Update() override;

    void ResetCollider();
    // Both heads let go on a pillar and neither picked up since: only then is the rope a wall the player
    // meant to place.
    bool Tied() const;
    // Puts the sprite object midway between two world points, turned along them, its drawn size (distance,
    // 0.1). Two equal points keep the rotation it had: there is no direction to turn to.
    static void Strech(GameObject& _sprite, Vector3 _initialPosition, Vector3 _finalPosition, bool _mirrorZ);

  private:
    void StretchBetweenHeads();
};

}  // namespace zx
