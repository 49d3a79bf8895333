/*
 * Feeds a moving target to a path-finding agent and lists the chaser with the level. The level
 * sets isFind and target; from then on FollowStep hands the target's position to the agent, each
 * frame and again just before each search. The state is changed by the level, not here.
 */
#include "game/chase/AICharater.h"

#include "game/chase/LevelMode2Controller.h"
#include "game/route/Character.h"

namespace zx {

void AICharater::OnEnable() {
    ai = gameObject->GetComponent<GridAgent>();
    if (LevelMode2Controller* level = LevelMode2Controller::Ins) {
        level->AddChaser(*this);
    }
    if (GridAgent* agent = ai.Get()) {
        Ref<AICharater> self(this);
        handlerId_ = agent->AddBeforeSearch([self] {
            if (AICharater* chaser = self.Get()) {
                chaser->FollowStep();
            }
        });
    }
}

void AICharater::OnDisable() {
    // Without this, a chaser switched off and on again would run two handlers for each search.
    if (GridAgent* agent = ai.Get()) {
        agent->RemoveBeforeSearch(handlerId_);
    }
    // Agents number their handlers from 1, so 0 matches none.
    handlerId_ = 0;
}

void AICharater::Update() {
    FollowStep();
}

void AICharater::FollowStep() {
    GameObject* goal = target.Get();
    GridAgent* agent = ai.Get();
    if (isFind && goal && agent) {
        agent->SetDestination(goal->transform.Position().XY());
    }
}

void AICharater::ShowArmy() {
    if (Character* figure = unit.Get()) {
        figure->SetCharacter(armyNumber);
    }
}

const char* ChaserStateName(AICharater::State state) {
    switch (state) {
        case AICharater::State::Waiting:
            return "waiting";
        case AICharater::State::Chasing:
            return "chasing";
        case AICharater::State::Arrived:
            return "arrived";
        case AICharater::State::Beaten:
            return "beaten";
    }
    return "?";
}

}  // namespace zx
