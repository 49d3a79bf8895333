/*
 * Moves a rope head with the pointer and settles it on release. The trigger callbacks remember the
 * pillar touched, Update follows the pointer while isTouch is set, and OnMouseUp snaps the head,
 * resets the rope's collider and releases the chasers, in that order. Without a remembered pillar
 * the head stays where it was let go and no chaser is released.
 */
#include "game/chase/HeadRope.h"

#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/chase/LevelMode2Controller.h"
#include "game/chase/PillarCs.h"
#include "game/chase/TestLineCollider.h"
#include "game/progress/SoundController.h"

namespace zx {
namespace {

constexpr double kSnapSeconds = 0.35;
constexpr int kSnapSound = 38;

PillarCs* PillarOf(Collider2D& other) {
    return other.gameObject->tag == PillarCs::kTag ? other.gameObject->GetComponent<PillarCs>() : nullptr;
}

}  // namespace

void HeadRope::OnMouseDown() {
    isTouch = true;
}

void HeadRope::Update() {
    if (!isTouch) {
        return;
    }
    Engine& engine = Engine::Get();
    Vector3 world = engine.MainCamera().ScreenToWorldPoint(engine.GetInput().Position());
    transform().SetPosition({world.x, world.y, 0});
}

void HeadRope::OnMouseUp() {
    isTouch = false;
    PillarCs* fixedTo = pillar.Get();
    GameObject* snap = fixedTo ? fixedTo->posSnap.Get() : nullptr;
    if (snap) {
        transform().SetPosition(snap->transform.Position());
        ShowSnap();
    }
    // Built after the snap so the wall runs to the pillar the head now stands on, not to where the finger
    // let go.
    if (TestLineCollider* rope = line.Get()) {
        rope->ResetCollider();
    }
    // The release comes last because CheckTarGet searches for paths at once, and the rope must be
    // in its final place by then.
    if (snap && LevelMode2Controller::Ins) {
        LevelMode2Controller::Ins->CheckTarGet();
    }
}

// A ring that swells and goes: the head took hold.
void HeadRope::ShowSnap() {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(kSnapSound, 1);
    }
    GameObject* ring = NewObject("Snap", gameObject);
    auto* sprite = ring->AddComponent<SpriteRenderer>();
    sprite->sprite = "rope_snap";
    sprite->size = {0.7f, 0.7f};
    sprite->sortingOrder = 10;
    ring->transform.localScale = {0.4f, 0.4f, 1};
    Ref<GameObject> done(ring);
    // The ring is a child of the head and can go with it before the tween ends, so the callback
    // holds a Ref and not a raw pointer.
    DOScale(ring->transform, 1.2f, kSnapSeconds).OnComplete([done] { Destroy(done.Get()); });
}

void HeadRope::OnTriggerEnter(Collider2D& other) {
    if (PillarCs* touched = PillarOf(other)) {
        isPillar = true;
        pillar = touched;
    }
}

void HeadRope::OnTriggerExit(Collider2D& other) {
    if (PillarCs* left = PillarOf(other)) {
        isPillar = false;
        // The pillar is kept on leaving, so a head let go beyond it still snaps back to it.
        pillar = left;
    }
}

}  // namespace zx
