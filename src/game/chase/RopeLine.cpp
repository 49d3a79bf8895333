/*
 * Keeps the rope's picture on its heads each frame, while the collider and the level's blocked
 * cells change only through ResetCollider. Tied reads the state of both heads, so that a head just
 * let go can tell whether the chasers may start.
 */
#include "game/chase/RopeLine.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/RopeHead.h"

namespace zx {

void RopeLine::Start() {
    StretchBetweenHeads();
    ResetCollider();
}

void RopeLine::Update() {
    StretchBetweenHeads();
}

void RopeLine::StretchBetweenHeads() {
    GameObject* a = head1.Get();
    GameObject* b = head2.Get();
    if (a && b) {
        Strech(*gameObject, a->transform.Position(), b->transform.Position(), true);
    }
}

void RopeLine::Strech(GameObject& _sprite, Vector3 _initialPosition, Vector3 _finalPosition, bool _mirrorZ) {
    Vector3 middle = (_initialPosition + _finalPosition) * 0.5f;
    _sprite.transform.SetPosition(middle);
    Vector2 along = _finalPosition.XY() - _initialPosition.XY();
    float length = along.Magnitude();
    if (length > 0) {
        // The angle runs from the first point to the second: (0, 0) to (1, 1) gives 45 degrees, or
        // 225 when mirrored.
        float degrees = std::atan2(along.y, along.x) * 180.0f / std::numbers::pi_v<float>;
        if (_mirrorZ) {
            degrees += 180.0f;
        }
        _sprite.transform.SetRotationZ(degrees);
    }
    if (auto* renderer = _sprite.GetComponent<SpriteRenderer>()) {
        renderer->size = {length, kHeight};
    }
}

bool RopeLine::Tied() const {
    for (const Ref<GameObject>& end : {head1, head2}) {
        const RopeHead* head = end ? end->GetComponent<RopeHead>() : nullptr;
        // A missing head counts as untied, and so does one still under the finger.
        if (!head || !head->isTied || head->isTouch) {
            return false;
        }
    }
    return true;
}

void RopeLine::ResetCollider() {
    if (EdgeCollider2D* old = edge.Get()) {
        // Turned off before Destroy, so the old edge is out of force at once, whenever its removal
        // takes effect.
        old->SetEnabled(false);
        Destroy(old);
    }
    auto* fresh = gameObject->AddComponent<EdgeCollider2D>();
    fresh->isTrigger = true;
    if (GameObject* a = head1.Get()) {
        fresh->pointA = a->transform.Position().XY();
    }
    if (GameObject* b = head2.Get()) {
        fresh->pointB = b->transform.Position().XY();
    }
    edge = fresh;
    ++rebuilds;
    if (ChaseLevel* level = ChaseLevel::Ins) {
        // Comes last, when edge already names the fresh collider.
        level->RebuildBlocks();
    }
}

}  // namespace zx
