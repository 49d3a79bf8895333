#include "game/chase/HeadRope.h"

#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/chase/LevelMode2Controller.h"
#include "game/chase/PillarCs.h"
#include "game/chase/TestLineCollider.h"

namespace zx {
namespace {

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
    }
    // Built after the snap so the wall runs to the pillar the head now stands on, not to where the finger
    // let go.
    if (TestLineCollider* rope = line.Get()) {
        rope->ResetCollider();
    }
    if (snap && LevelMode2Controller::Ins) {
        LevelMode2Controller::Ins->CheckTarGet();
    }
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
        pillar = left;
    }
}

}  // namespace zx
