#include "prototype/DistancePlayer.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "prototype/DrawLineRender.h"
#include "prototype/PrototypeLayers.h"
#include "prototype/PrototypeUnit.h"

namespace zx {

void DistancePlayer::OnEnable() {
    // An owner that is already set is kept, so enabling again does not search the parents a second
    // time.
    if (!parent) {
        parent = gameObject->GetComponentInParent<DrawLineRender>();
        lineParent = gameObject->GetComponentInParent<LineRenderer>();
    }
}

void DistancePlayer::OnTriggerStay2D(Collider2D& other) {
    DrawLineRender* road = parent.Get();
    PrototypeUnit* unit = road ? road->player.Get() : nullptr;
    if (!road || !unit) {
        return;
    }
    if (other.gameObject->layer == kUnitLayer) {
        road->isReady = true;
        if (road->maxArrow == 1 && unit->allowSpawmArrow) {
            DirectArrow(other.transform().Position().XY());
        }
    }
    if (unit->allowDestroyArrow) {
        road->DestroyArrow();
    }
}

void DistancePlayer::OnTriggerExit2D(Collider2D& other) {
    DrawLineRender* road = parent.Get();
    if (road && other.gameObject->layer == kUnitLayer) {
        road->isReady = false;
        road->maxArrow += 1;
    }
}

int DistancePlayer::CheckIndexOfLineRender(Vector2 unit) const {
    // Exactly kAtEnd away still counts as point 0, and so does a missing road. A unit 5 units from
    // startPos gives 1.
    return parent && Vector2::Distance(unit, parent->startPos) > kAtEnd ? 1 : 0;
}

// Arrow pictures point along the collider: `arrowDown` towards its +x end, `arrowUp` towards its -x end.
// The arrow points from the unit's end to the far end, so every road the unit can take shows one, level and
// upright roads too.
void DistancePlayer::DirectArrow(Vector2 unit) {
    DrawLineRender* road = parent.Get();
    PrototypeUnit* player = road ? road->player.Get() : nullptr;
    if (!road || (player && player->MapWon())) {
        return;
    }
    Vector2 p0 = road->startPos;
    Vector2 p1 = road->endPos;
    Vector2 away = CheckIndexOfLineRender(unit) == 1 ? p0 - p1 : p1 - p0;
    float turn = DrawLineRender::Angle(p0, p1) * kDegToRad;
    bool towardsPlusX = away.x * std::cos(turn) + away.y * std::sin(turn) > 0;
    const PrefabRef& chosen = towardsPlusX ? road->arrowDown : road->arrowUp;
    if (chosen) {
        road->controlArrow = Instantiate(chosen, gameObject);
    }
    road->maxArrow -= 1;
}

}  // namespace zx
