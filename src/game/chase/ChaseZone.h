// One zone of a zone map: the unit it holds, made from the template for its kind, and what it does to the
// first chaser that steps on it.
#pragma once

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

class Chaser;
class Character;

class ChaseZone : public Behaviour {
  public:
    Ref<Character> charPoint;
    TypePoint type = TypePoint::None;
    int armyNumber = 0;
    int numChar = 0;

    // The mode's own: a zone acts once, on the first chaser inside its square.
    Vector2 size{1, 1};
    bool isUsed = false;

    void SetPointStart();
    void CreatCharacterPoint(const PrefabRef& obj);
    void PlayAnimCharIdle();
    void ComboUserAtk();
    void ComboEnemyAtk();

    bool Holds(Vector2 world) const;
    // Kinds that do something to a chaser: units that join it, x2, x3, traps and bombs.
    bool ActsOnChasers() const;
    // Applies the zone to a chaser inside it and marks the zone used. A bomb or a trap that takes the whole
    // army beats the chaser; true then.
    bool ActOn(Chaser& chaser);
};

}  // namespace zx
