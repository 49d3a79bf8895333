/*
 * Runs the player's unit: a press on a road starts a walk, and what its box touches is settled
 * after a delay. Update picks a road and a direction through CheckMovePlayer and StartPos, then
 * MovePlayer advances the unit frame by frame. Contacts start Delay or DelayItem, which change
 * currSoldier and can lead to a blue flag, a loss or the win menu. Two locks hold back new
 * presses: nextClick during a walk, and pendingContacts_ until the contacts have resolved.
 */
#include "prototype/PrototypeUnit.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "prototype/DrawLineRender.h"
#include "prototype/GameController.h"
#include "prototype/NodeMatrix.h"
#include "prototype/PrototypeEnemy.h"
#include "prototype/PrototypeHostage.h"
#include "prototype/PrototypeLayers.h"
#include "prototype/PrototypeMap.h"

namespace zx {
namespace {

// The world point of this frame's first press that lands on the map rather than on a screen button.
bool PressOnMap(Vector2& world) {
    Engine& engine = Engine::Get();
    for (const PointerAction& action : engine.GetInput().Actions()) {
        if (action.kind != PointerAction::Kind::Down) {
            continue;
        }
        // The first press decides: if a screen control handles it, later presses of this frame are
        // not tried.
        if (engine.GetEventSystem().HandlerAt(EventSystem::ScreenToCanvas(action.screen))) {
            return false;
        }
        world = engine.MainCamera().ScreenToWorldPoint(action.screen).XY();
        return true;
    }
    return false;
}

}  // namespace

PrototypeMap* PrototypeUnit::Map() const {
    return forController ? forController->GetComponent<PrototypeMap>() : nullptr;
}

GameController* PrototypeUnit::Controller() const {
    return forController ? forController->GetComponent<GameController>() : nullptr;
}

bool PrototypeUnit::MapWon() const {
    GameController* controller = Controller();
    return controller && controller->endGame;
}

// Without a controller this is false, so Update then takes no presses at all.
bool PrototypeUnit::MapShown() const {
    GameController* controller = Controller();
    return controller && controller->MapInFront();
}

void PrototypeUnit::Update() {
    Vector2 point;
    // PressOnMap is tested last, so input is read only when a press can be accepted; one made
    // during a walk or a fight is dropped, not queued.
    if (!MapWon() && nextClick && !Resolving() && MapShown() && PressOnMap(point)) {
        nextClick = false;
        CheckMovePlayer(point);
        // Must follow CheckMovePlayer, which sets the checkOBJ that StartPos reads. On a miss
        // StartPos returns -1 and reopens nextClick, and MovePlayer clears isStay in this same
        // frame.
        indexPos = StartPos(transform().Position().XY());
    }
    if (isStay) {
        MovePlayer(indexPos);
    }
    if (TextMesh* label = textArea.Get()) {
        label->text = std::to_string(currSoldier);
    }
}

void PrototypeUnit::CheckMovePlayer(Vector2 origin) {
    checkOBJ = RaycastFromPlayer(origin);
    isStay = true;
    if (DrawLineRender* road = checkOBJ.Get()) {
        tempLine = road;
        road->DestroyArrow();
        allowSpawmArrow = false;
    }
}

DrawLineRender* PrototypeUnit::RaycastFromPlayer(Vector2 origin) {
    Collider2D* hit = Engine::Get().GetPhysics().OverlapPoint(origin, 1 << kRoadLayer);
    if (!hit) {
        Log::Info("Catch Null");
        return nullptr;
    }
    // The collider sits on a child of the road's object, so the road component is looked up on the
    // parent.
    GameObject* line = hit->gameObject->Parent();
    DrawLineRender* road = line && line->layer == kRoadLayer ? line->GetComponent<DrawLineRender>() : nullptr;
    return road && road->isReady ? road : nullptr;
}

// Returns the end to walk to, the one farther from the unit: 1 for endPos, 0 for startPos. With
// the start at (0, 0), the end at (4, 0) and the unit at (1, 0), 1 <= 3 gives 1. A tie also goes
// to endPos.
int PrototypeUnit::StartPos(Vector2 playerPos) {
    DrawLineRender* road = checkOBJ.Get();
    if (!road) {
        Log::Info("Catch Null");
        nextClick = true;
        return -1;
    }
    return Vector2::Distance(playerPos, road->startPos) <= Vector2::Distance(playerPos, road->endPos) ? 1 : 0;
}

void PrototypeUnit::MovePlayer(int index) {
    DrawLineRender* road = checkOBJ.Get();
    if (!road || index < 0 || index > 1) {
        isStay = false;
        return;
    }
    Vector2 target = index == 0 ? road->startPos : road->endPos;
    // Clamped so that a long frame lands on the point instead of overshooting it.
    float t = std::clamp(float(Time::deltaTime) * float(moveSpeed) * kSpeedFactor, 0.0f, 1.0f);
    // t is a share of the distance left, not a fixed step: at speed 3 a frame of 0.02 s gives 0.02
    // * 3 * 0.25 = 0.015, so the unit slows as it gets near. Its z is kept.
    Vector3 at = transform().Position();
    transform().SetPosition(Vector3::Lerp(at, Vector3(target.x, target.y, at.z), t));
    allowDestroyArrow = true;
    // Steps that shrink with the distance may never hit the point exactly, so coming within
    // kArrival ends the walk.
    if (Vector2::Distance(transform().Position().XY(), target) < kArrival) {
        isStay = false;
        nextClick = true;
        allowSpawmArrow = true;
        allowDestroyArrow = false;
        if (DrawLineRender* last = tempLine.Get()) {
            last->maxArrow += 1;
        }
    }
}

void PrototypeUnit::OnTriggerEnter2D(Collider2D& other) {
    GameObject* object = other.gameObject;
    switch (object->layer) {
        case kEnemyLayer:
        case kBigBossLayer:
            if (auto* enemy = object->GetComponent<PrototypeEnemy>()) {
                ++pendingContacts_;
                StartCoroutine(Delay(enemy->currEnemy, object, enemy->typeEnemy));
            }
            break;
        case kHostageLayer:
            if (auto* hostage = object->GetComponent<PrototypeHostage>()) {
                ++pendingContacts_;
                // No object is passed for a hostage, so DelayItem leaves it on the map; a trap is
                // passed and gets destroyed.
                StartCoroutine(DelayItem(hostage->currHotstage, nullptr));
            }
            break;
        case kTrapLayer:
            ++pendingContacts_;
            StartCoroutine(DelayItem(-kTrapLoss, object));
            break;
        default:
            break;
    }
}

Co PrototypeUnit::Delay(int32_t TG, Ref<GameObject> obj, int typeObj) {
    co_await Wait(kResolveSeconds);
    // Counted down before the first co_return, so that each outcome releases its contact.
    --pendingContacts_;
    // A tie loses: 10 against 10 ends the game, 11 against 10 wins. currSoldier is read after the
    // wait, so contacts settled meanwhile count.
    if (TG >= currSoldier) {
        Lose();
        co_return;
    }
    currSoldier = ArmySum(currSoldier, TG);
    if (obj) {
        Destroy(obj.Get());
    }
    PrototypeMap* map = Map();
    if (map && saveBattleField > 0) {
        map->SetBlueFlag(saveBattleField - 1);
    }
    // Only type 1 ends the map; after any other enemy play goes on.
    if (typeObj != 1) {
        co_return;
    }
    if (map) {
        map->DestroyRedFlag();
    }
    Log::Info("EndGame");
    if (GameController* controller = Controller()) {
        controller->EndGame();
    }
    co_await Wait(kWinScreenSeconds);
    // Looked up again, since the controller may have gone during the wait.
    if (GameController* controller = Controller()) {
        controller->ShowWinMenu();
    }
}

Co PrototypeUnit::DelayItem(int32_t point, Ref<GameObject> trap) {
    // Taken at the moment of contact. Before any node has been entered this is -1, and no flag is
    // set.
    int node = saveBattleField - 1;
    co_await Wait(kResolveSeconds);
    --pendingContacts_;
    PrototypeMap* map = Map();
    if (map && node >= 0) {
        map->SetBlueFlag(node);
    }
    currSoldier = ArmySum(currSoldier, point);
    if (trap) {
        Destroy(trap.Get());
    }
    // Losing all soldiers to a trap is a loss too: 10 soldiers and a trap of -10 leave 0.
    if (currSoldier <= 0) {
        Lose();
    }
}

// The unit leaves the map; the controller, which outlives it, shows the lose screen.
void PrototypeUnit::Lose() {
    if (GameController* controller = Controller()) {
        controller->LoseGame();
    }
    gameObject->SetActive(false);
}

}  // namespace zx
