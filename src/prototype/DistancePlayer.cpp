#include "prototype/DistancePlayer.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "prototype/DrawLineRender.h"
#include "prototype/PrototypeLayers.h"
#include "prototype/PrototypeUnit.h"

namespace zx {

void DistancePlayer::OnEnable() {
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
    return parent && Vector2::Distance(unit, parent->startPos) > kAtEnd ? 1 : 0;
}

// Arrow pictures point along the collider: `arrowDown` towards its +x end, `arrowUp` towards its -x end.
void DistancePlayer::DirectArrow(Vector2 unit) {
    DrawLineRender* road = parent.Get();
    PrototypeUnit* player = road ? road->player.Get() : nullptr;
    if (!road || (player && player->MapWon())) {
        return;
    }
    Vector2 p0 = road->startPos;
    Vector2 p1 = road->endPos;
    const PrefabRef* chosen = nullptr;
    if (CheckIndexOfLineRender(unit) == 1) {
        if (p1.y > p0.y) {
            // From the upper left end the way down to point 0 runs towards +x.
            chosen = p1.x < p0.x ? &road->arrowDown : &road->arrowUp;
        } else if (p1.y == p0.y) {
            Log::Info("no arrow on a level road: " + std::to_string(p0.x) + " " + std::to_string(p1.x));
        } else {
            chosen = p1.x <= p0.x ? &road->arrowDown : &road->arrowUp;
        }
    } else if (p0.x > p1.x && p0.y >= p1.y) {
        chosen = &road->arrowUp;
    } else if (p0.x < p1.x) {
        chosen = &road->arrowDown;
    }
    if (chosen && *chosen) {
        road->controlArrow = Instantiate(*chosen, gameObject);
    }
    road->maxArrow -= 1;
}

}  // namespace zx
