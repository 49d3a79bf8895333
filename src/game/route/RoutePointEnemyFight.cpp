// The fight with a minor enemy.
#include "game/route/RoutePoint.h"

#include "engine/scene/Engine.h"
#include "game/common/AnimSlot.h"
#include "game/common/BadgeSpacing.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "game/route/FightStaging.h"
#include "game/route/LevelController.h"
#include "game/route/RouteActions.h"

namespace zx {

using namespace route;

// A won fight leaves this point as the hero's new standing place, with its army added, one more
// figure behind him and arrows on the open roads. A lost one ends the level.
Co RoutePoint::UserVsMenemy() {
    Ref<Character> hero(Hero());
    Ref<Character> enemy = charPoint;
    GameManager* manager = GameManager::Ins;
    if (!hero || !enemy || !manager) {
        co_return;
    }
    StepIntoFight(*enemy, &Character::PlayAnimMenemy, true, 6, -0.2f, 0.3, 0, 0);
    StepIntoFight(*hero, &Character::PlayAnimHero, false, 6, 0.2f, 0.3, 0, 0);
    co_await Wait(0.3);
    if (!hero || !enemy) {
        co_return;
    }

    FinishStepIn(*hero, *enemy);
    // Taken before SpreadNumbers moves the box aside for the clash, and put back after a win. The
    // zero vector for a missing box is never applied, as the restore makes the same test.
    Vector3 restingNumber = hero->numberBox ? hero->numberBox->transform.localPosition : Vector3();
    SpreadNumbers(*hero, *enemy, false);
    StartCoroutine(ClashNumbers(hero, enemy));
    FightStartSounds();
    ComboUserAtk();
    ComboEnemyAtk();
    Burst(&GameManager::eff2);
    co_await Wait(2.5);
    if (!hero || !enemy) {
        co_return;
    }

    // Equal armies lose: 10 against 10 is a defeat, 11 against 10 leaves the hero with the enemy's
    // 10 added.
    if (hero->armyNumber > armyNumber) {
        hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
        hero->PlayAnimHero(AnimSlot::kVictory, false);
        FiguresPlay(*hero, "win", false);
        enemy->PlayAnimMenemy(AnimSlot::kDefeated, false);
        enemy->ShowNumberBox(false);
        Burst(&GameManager::eff1);
        // From here hasUser is set and the points take taps, but the hero isn't free: OnTap on a
        // connected point only stores itself in keptTap_ during the second of celebration below.
        BeginSettling();
        co_await Wait(1);
        if (!hero || !enemy) {
            co_return;
        }
        enemy->gameObject->SetActive(false);
        if (hero->numberBox) {
            hero->numberBox->transform.localPosition = restingNumber;
            BadgeSpacing::ApplyAround(*gameObject);
        }
        PlaySound(SoundId::kPointDone);
        // Has to be asked before SetUserPassed, which changes type to User and would make the
        // MEnemy test fail.
        if (LevelController::CurrentLevelNumber() == 1 && type == TypePoint::MEnemy && LevelController::Ins) {
            LevelController::Ins->ShowTutorial(1, true);
        }
        hero->AddChildUser(1, FigureTemplate());
        hero->PlayAnimHero(AnimSlot::kRest, true);
        // The order of these three calls matters. CheckArrowUser makes arrows only once type is
        // User, and otherwise starts LoseRoutine. EndSettling comes last because it may replay a
        // kept tap, which hides the arrows and sends the hero off; arrows made after that would
        // stay behind on a point he has left.
        SetUserPassed();
        CheckArrowUser();
        EndSettling();
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kDefeated, false);
    hero->ShowNumberBox(false);
    enemy->PlayAnimMenemy(AnimSlot::kVictory, true);
    co_await Wait(2);
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

}  // namespace zx
