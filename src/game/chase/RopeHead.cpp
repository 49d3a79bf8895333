#include "game/chase/RopeHead.h"

#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeLine.h"
#include "game/progress/SoundController.h"

namespace zx {
namespace {

constexpr double kSnapSeconds = 0.35;
constexpr int kSnapSound = 38;

Pillar* PillarOf(Collider2D& other) {
    return other.gameObject->tag == Pillar::kTag ? other.gameObject->GetComponent<Pillar>() : nullptr;
}

}  // namespace

void RopeHead::OnMouseDown() {
    isTouch = true;
    isTied = false;
}

void RopeHead::Update() {
    if (!isTouch) {
        return;
    }
    Engine& engine = Engine::Get();
    Vector3 world = engine.MainCamera().ScreenToWorldPoint(engine.GetInput().Position());
    transform().SetPosition({world.x, world.y, 0});
}

void RopeHead::OnMouseUp() {
    isTouch = false;
    Pillar* fixedTo = pillar.Get();
    GameObject* snap = fixedTo ? fixedTo->posSnap.Get() : nullptr;
    if (snap) {
        transform().SetPosition(snap->transform.Position());
        isTied = true;
        ShowSnap();
    }
    // Built after the snap so the wall runs to the pillar the head now stands on, not to where the finger
    // let go.
    RopeLine* rope = line.Get();
    if (rope) {
        rope->ResetCollider();
    }
    // A person ties one head and then the other; chasers let loose by the first would race the second and
    // judge a rope the player never placed.
    if (snap && rope && rope->Tied() && ChaseLevel::Ins) {
        ChaseLevel::Ins->CheckTarGet();
    }
}

// A ring that swells and goes: the head took hold.
void RopeHead::ShowSnap() {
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
    DOScale(ring->transform, 1.2f, kSnapSeconds).OnComplete([done] { Destroy(done.Get()); });
}

void RopeHead::OnTriggerEnter(Collider2D& other) {
    if (Pillar* touched = PillarOf(other)) {
        isPillar = true;
        pillar = touched;
    }
}

void RopeHead::OnTriggerExit(Collider2D& other) {
    if (Pillar* left = PillarOf(other)) {
        isPillar = false;
        pillar = left;
    }
}

}  // namespace zx
