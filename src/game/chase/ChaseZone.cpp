/*
 * Places a zone's unit at level start and later applies the zone to a chaser. SetPointStart finds
 * the template for the zone's kind and CreatCharacterPoint copies it, keeps it in charPoint and
 * hands the hero's figure to the level. During play ChaseLevel tests isUsed, ActsOnChasers and
 * Holds before it calls ActOn, which changes the chaser's army and hides the unit.
 */
#include "game/chase/ChaseZone.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Chaser.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"

namespace zx {

void ChaseZone::SetPointStart() {
    if (!GameManager::Ins) {
        return;
    }
    const PrefabRef& prefab = GameManager::Ins->GetTemplate(type);
    // Without a template the zone has no figure, but it still acts on chasers.
    if (prefab) {
        CreatCharacterPoint(prefab);
    }
}

void ChaseZone::CreatCharacterPoint(const PrefabRef& obj) {
    if (type == TypePoint::None) {
        return;
    }
    // The copy becomes the zone's sibling, so the zone's local position, copied below, puts it on
    // the same spot.
    GameObject* copy = Instantiate(obj, gameObject->Parent());
    if (!copy) {
        return;
    }
    auto* unit = copy->GetComponent<Character>();
    // An x2 item is not given the zone's army number.
    if (unit && type != TypePoint::ItemX2) {
        unit->SetCharacter(armyNumber);
    }
    copy->transform.localPosition = transform().localPosition;
    charPoint = unit;
    // StartLevel relies on user being set here when it shows the hero's army right afterwards.
    if (type == TypePoint::User && unit) {
        if (ChaseLevel* level = ChaseLevel::Ins) {
            level->user = unit;
        }
        unit->isUser = true;
        unit->lstCharChildUser.clear();
    }
    PlayAnimCharIdle();
}

void ChaseZone::PlayAnimCharIdle() {
    Character* unit = charPoint.Get();
    if (!unit) {
        return;
    }
    switch (type) {
        case TypePoint::User:
        case TypePoint::MEnemy:
        case TypePoint::MSoldier:
            unit->PlayAnimHero(4, true);
            break;
        case TypePoint::REnemy:
        case TypePoint::RSoldier:
            unit->PlayAnimHero(2, true);
            break;
        case TypePoint::Boss:
        case TypePoint::Boss2:
        case TypePoint::Boss3:
            unit->PlayAnimBoss(2, true);
            break;
        case TypePoint::Prisoner:
            unit->PlayAnimPrisoner(0, true);
            break;
        case TypePoint::Prisoner2:
            unit->PlayAnimPrisoner(1, true);
            break;
        case TypePoint::Prisoner3:
            unit->PlayAnimPrisoner(2, true);
            break;
        default:
            break;
    }
}

// Animates the level's hero, whichever zone it is called on.
void ChaseZone::ComboUserAtk() {
    ChaseLevel* level = ChaseLevel::Ins;
    if (Character* hero = level ? level->user.Get() : nullptr) {
        hero->PlaySlotChain({0, 1, 2});
    }
}

void ChaseZone::ComboEnemyAtk() {
    if (Character* unit = charPoint.Get()) {
        unit->PlaySlotChain({0, 1, 2});
    }
}

// size is the full width and height, edges included: a 1 by 1 zone at (2, 3) holds x from 1.5 to
// 2.5. A point on an edge shared by two zones lies in both.
bool ChaseZone::Holds(Vector2 world) const {
    Vector3 at = transform().Position();
    return std::abs(world.x - at.x) <= size.x / 2 && std::abs(world.y - at.y) <= size.y / 2;
}

bool ChaseZone::ActsOnChasers() const {
    switch (type) {
        case TypePoint::None:
        case TypePoint::User:
            return false;
        default:
            return true;
    }
}

// Does not test isUsed itself, so a second call would apply the zone again. It only reports a
// beaten chaser; ApplyZones changes the state and hides it.
bool ChaseZone::ActOn(Chaser& chaser) {
    isUsed = true;
    bool beaten = false;
    switch (type) {
        case TypePoint::ItemX2:
            chaser.armyNumber = BasicMethod::DoubleArmy(chaser.armyNumber);
            break;
        case TypePoint::ItemX3:
            // Three times is the double plus the army as it was: 5 gives 10, then 15.
            chaser.armyNumber =
                BasicMethod::AddArmy(BasicMethod::DoubleArmy(chaser.armyNumber), chaser.armyNumber);
            break;
        case TypePoint::Bomb:
            beaten = true;
            break;
        case TypePoint::Trap:
            // The number is added, so a trap takes units only when its own is negative: an army of
            // 10 goes on with 6 after -4, and is beaten at 0 after -10.
            chaser.armyNumber = BasicMethod::AddArmy(chaser.armyNumber, armyNumber);
            beaten = chaser.armyNumber <= 0;
            break;
        default:
            // Every unit on a zone, prisoner or enemy alike, joins the chaser that reaches it.
            chaser.armyNumber = BasicMethod::AddArmy(chaser.armyNumber, armyNumber);
            break;
    }
    if (Character* unit = charPoint.Get()) {
        unit->gameObject->SetActive(false);
    }
    chaser.ShowArmy();
    return beaten;
}

}  // namespace zx
