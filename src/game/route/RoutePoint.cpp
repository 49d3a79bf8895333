// A route point's set-up: its unit, flags, touch area and roads.
#include "game/route/RoutePoint.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/common/AnimSlot.h"
#include "game/common/BadgeSpacing.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "game/route/LineRoad.h"
#include "game/route/RouteActions.h"

namespace zx {
namespace {

constexpr float kStandSpread = 0.2f;
constexpr int kFlagSortingOrder = 6;

}  // namespace

using namespace route;

// Start only fills the flag holders with their packaged art. Which holder is seen is settled by
// SetFlag, or by SetPointStart for an empty point.
void RoutePoint::Start() {
    PrepareFlag(flagRed, "flag/red");
    PrepareFlag(flagBlue, "flag/blue");
}

void RoutePoint::PrepareFlag(const Ref<GameObject>& holder, const char* resource) {
    GameObject* object = holder.Get();
    if (!object) {
        return;
    }
    // The holder's own sprite goes dark so that just the packaged flag is drawn. The renderer is
    // disabled, not the object, because SetFlag shows and hides the holder together with the copy
    // under it.
    if (auto* own = object->GetComponent<SpriteRenderer>()) {
        own->sortingOrder = kFlagSortingOrder;
        own->SetEnabled(false);
    }
    if (GameObject* flag = Instantiate(Resources::LoadPrefab(resource), object)) {
        flag->transform.localPosition = {0, 0, 0};
    }
}

void RoutePoint::SetTouchArea(bool on) {
    if (auto* area = gameObject->GetComponent<Collider2D>()) {
        area->SetEnabled(on);
    }
}

// A point without a collider reports off, in step with SetTouchArea, which does nothing there.
bool RoutePoint::TouchAreaOn() const {
    auto* area = gameObject->GetComponent<Collider2D>();
    return area && area->enabled();
}

// Expects type, armyNumber and lstPointConnect to be filled in already, since the kind picks the
// unit and a hero's point goes straight on to look for open roads. Ends in one of three ways: a
// dead point for None, flags alone for a kind outside the unit range, or a unit made by
// CreatCharacterPoint.
void RoutePoint::SetPointStart() {
    // Emptied first so that a second run replaces the stand positions instead of adding another
    // kMaxFigures of them. Each lies within kStandSpread of the point on both axes: for a point at
    // x = 3, between 2.8 and 3.2.
    lstPosPoint.clear();
    Vector3 base = transform().localPosition;
    for (int i = 0; i < Character::kMaxFigures; ++i) {
        float rx = Random::Range(-kStandSpread, kStandSpread);
        float ry = Random::Range(-kStandSpread, kStandSpread);
        lstPosPoint.push_back(base + Vector3(rx, ry, 0));
    }
    int kind = static_cast<int>(type);
    // A None point looks finished and takes no taps, but userPassed stays false. CheckArrowUser
    // therefore tests for None separately to keep arrows off it.
    if (type == TypePoint::None) {
        SetShown(passedObj, true);
        SetShown(flagBlue, false);
        SetShown(flagRed, false);
        SetTouchArea(false);
        return;
    }
    if (type == TypePoint::User) {
        // OnTap looks for a connected point with hasUser set, so this is what brings the hero's
        // neighbours within reach at the start.
        hasUser = true;
    } else if (kind < static_cast<int>(TypePoint::MEnemy) || kind > static_cast<int>(TypePoint::Boss3)) {
        // No unit and the passed marker as authored; the flags still say what the point is (neither).
        SetFlag();
        return;
    }
    if (!GameManager::Ins) {
        Log::Error("no GameManager: point '" + gameObject->name + "' gets no unit");
        return;
    }
    CreatCharacterPoint(GameManager::Ins->GetTemplate(type));
}

// The unit is made beside the point, under the same parent, so the point's localPosition can be
// copied to it as it stands and the hero's walk can run between local positions.
void RoutePoint::CreatCharacterPoint(const PrefabRef& obj) {
    GameObject* copy = Instantiate(obj, gameObject->Parent());
    Character* unit = copy ? copy->GetComponent<Character>() : nullptr;
    // Covers both a failed copy and a copy that carries no Character. The useless copy is
    // destroyed, and charPoint, the flags and the passed marker keep their earlier state.
    if (!unit) {
        Log::Error("no unit template for a " + std::string(TypePointName(type)) + " point");
        if (copy) {
            Destroy(copy);
        }
        return;
    }
    if (type != TypePoint::ItemX2) {
        unit->SetCharacter(armyNumber);
    }
    copy->transform.localPosition = transform().localPosition;
    charPoint = unit;
    if (type == TypePoint::User) {
        if (LevelController::Ins) {
            LevelController::Ins->user = unit;
        }
        unit->isUser = true;
        // The level object is shared by its points, so the component is looked for first and added
        // just once.
        if (GameObject* level = gameObject->Parent(); level && !level->GetComponent<BadgeSpacing>()) {
            level->AddComponent<BadgeSpacing>();
        }
        unit->lstCharChildUser.clear();
        // Must come after type and lstPointConnect are set, here and on the neighbours: if no
        // arrow can be made, CheckArrowUser takes the hero for stuck and starts LoseRoutine.
        CheckArrowUser();
    }
    PlayAnimCharIdle();
    SetFlag();
    SetShown(passedObj, false);
}

// Runs at set-up and again from UserComeHere as the hero sets off for this point. Kinds without a
// case, such as ItemX2 and Trap, keep whatever they are playing.
void RoutePoint::PlayAnimCharIdle() {
    Character* unit = charPoint.Get();
    if (!unit) {
        return;
    }
    switch (type) {
        case TypePoint::User:
        case TypePoint::MEnemy:
        case TypePoint::MSoldier:
            unit->PlayAnimHero(AnimSlot::kRest, true);
            break;
        case TypePoint::REnemy:
        case TypePoint::RSoldier:
            unit->PlayAnimHero(AnimSlot::kRangedRest, true);
            break;
        case TypePoint::Boss:
        case TypePoint::Boss2:
        case TypePoint::Boss3:
            unit->PlayAnimBoss(AnimSlot::kBossRest, true);
            break;
        case TypePoint::Prisoner:
            unit->PlayAnimPrisoner(AnimSlot::kPrisonerRest, true);
            break;
        case TypePoint::Prisoner2:
            unit->PlayAnimPrisoner(AnimSlot::kPrisoner2Rest, true);
            break;
        case TypePoint::Prisoner3:
            unit->PlayAnimPrisoner(AnimSlot::kPrisoner3Rest, true);
            break;
        default:
            break;
    }
}

// The flags follow type alone, so when SetUserPassed turns a won Boss point into a User point,
// this call swaps red for blue. Boss2 and Boss3 fly neither.
void RoutePoint::SetFlag() {
    SetShown(flagBlue, type == TypePoint::User);
    SetShown(flagRed, type == TypePoint::Boss);
}

// Makes one road for each usable entry of lstPointConnect and lists it on both ends. It doesn't
// check for a road already there, so calling it on both points of a pair that list each other
// gives two roads.
void RoutePoint::LoadLineConnect() {
    // Each road goes to sibling index 2 as it is made, so the last made ends up first.
    std::vector<GameObject*> roads;
    for (const Ref<RoutePoint>& ref : lstPointConnect) {
        RoutePoint* other = ref.Get();
        GameObject* copy = other ? Instantiate(linePrefab, gameObject->Parent()) : nullptr;
        LineRoad* road = copy ? copy->GetComponent<LineRoad>() : nullptr;
        if (!road) {
            continue;
        }
        lstLineConnect.emplace_back(road);
        other->lstLineConnect.emplace_back(road);
        // Both ends go in before LoadLine runs, in world space, this point first.
        road->lstPos.push_back(transform().Position());
        road->lstPos.push_back(other->transform().Position());
        road->LoadLine();
        roads.push_back(copy);
    }
    if (GameObject* parent = gameObject->Parent()) {
        // Roads made as A, B, C and each put at index 2 would end up as C, B, A. Reversing the
        // list lets one batch move give that same order.
        std::reverse(roads.begin(), roads.end());
        parent->MoveChildrenTo(2, roads);
    } else {
        for (GameObject* road : roads) {
            road->transform.SetSiblingIndex(2);
        }
    }
}

}  // namespace zx
