// A chaser: waits on the zone map until a rope head is fixed to a pillar, then runs at the hero through its
// path-finding agent; carries the army it brings to the fight.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/chase/GridAgent.h"
#include "game/common/TypePoint.h"

namespace zx {

class Character;

class Chaser : public Behaviour {
  public:
    Ref<GameObject> target;  // what the chaser walks to
    Ref<GridAgent> ai;
    bool isFind = false;  // released and chasing

    // The mode's own record of the chaser.
    enum class State { Waiting, Chasing, Arrived, Beaten };
    State state = State::Waiting;
    TypePoint kind = TypePoint::MEnemy;
    int armyNumber = 0;
    Ref<Character> unit;  // the figure that shows it, when the unit templates are there

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Points the agent at the target's current place when chasing.
    void FollowStep();
    // Shows the army on the figure's label.
    void ShowArmy();

  private:
    int handlerId_ = 0;
};

const char* ChaserStateName(Chaser::State state);

}  // namespace zx
