/*
 * Keeps a released chaser's agent aimed at the target's current position. FollowStep does this
 * each frame and again just before each search, but only once CheckTarGet has set isFind and
 * target.
 */
#include "game/chase/Chaser.h"

#include "game/chase/ChaseLevel.h"
#include "game/common/Character.h"

namespace zx {

void Chaser::OnEnable() {
    ai = gameObject->GetComponent<GridAgent>();
    if (ChaseLevel* level = ChaseLevel::Ins) {
        level->AddChaser(*this);
    }
    if (GridAgent* agent = ai.Get()) {
        // The handler holds a Ref, so it does nothing once the chaser is gone.
        Ref<Chaser> self(this);
        handlerId_ = agent->AddBeforeSearch([self] {
            if (Chaser* chaser = self.Get()) {
                chaser->FollowStep();
            }
        });
    }
}

void Chaser::OnDisable() {
    if (GridAgent* agent = ai.Get()) {
        // Without this, each new enabling would add one more handler to the agent.
        agent->RemoveBeforeSearch(handlerId_);
    }
    handlerId_ = 0;
}

void Chaser::Update() {
    FollowStep();
}

void Chaser::FollowStep() {
    GameObject* goal = target.Get();
    GridAgent* agent = ai.Get();
    if (isFind && goal && agent) {
        // Only stores the destination; the path changes at the agent's next search.
        agent->SetDestination(goal->transform.Position().XY());
    }
}

void Chaser::ShowArmy() {
    if (Character* figure = unit.Get()) {
        figure->SetCharacter(armyNumber);
    }
}

const char* ChaserStateName(Chaser::State state) {
    switch (state) {
        case Chaser::State::Waiting:
            return "waiting";
        case Chaser::State::Chasing:
            return "chasing";
        case Chaser::State::Arrived:
            return "arrived";
        case Chaser::State::Beaten:
            return "beaten";
    }
    return "?";
}

}  // namespace zx
