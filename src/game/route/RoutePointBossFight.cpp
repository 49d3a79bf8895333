// The fight with a boss, which decides the level.
#include "game/route/RoutePoint.h"

#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/scene/Engine.h"
#include "game/common/AnimSlot.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "game/route/FightStaging.h"
#include "game/route/LevelController.h"
#include "game/route/RouteActions.h"

namespace zx {
namespace {

constexpr float kBossZoomSize = 2;
// Longer than the one-second wait before the clash, so the camera is still closing in when the
// blows begin.
constexpr double kBossZoomSeconds = 2;

}  // namespace

using namespace route;

// Runs from the hero's arrival to CallWin or CallLose, so unlike the minor fight it never calls
// CheckArrowUser to offer further roads. Both units are held as Ref and tested again after a wait
// before they are used, because either may be destroyed while the coroutine sleeps.
Co RoutePoint::UserVsBoss() {
    Ref<Character> hero(Hero());
    Ref<Character> boss = charPoint;
    if (!hero || !boss) {
        co_return;
    }
    PlaySound(SoundId::kBossFight);
    Camera& camera = Engine::Get().MainCamera();
    Vector3 here = transform().Position();
    DOCameraMove(camera, {here.x, here.y, -10}, kBossZoomSeconds);
    DOOrthoSize(camera, kBossZoomSize, kBossZoomSeconds);
    StepIntoFight(*boss, &Character::PlayAnimMenemy, true, 3, -0.5f, 0.5, 0.3f, 0.5);
    StepIntoFight(*hero, &Character::PlayAnimHero, false, 6, 0.5f, 0.5, -0.3f, 0.5);
    co_await Wait(1);
    if (!hero || !boss) {
        co_return;
    }

    FinishStepIn(*hero, *boss);
    SpreadNumbers(*hero, *boss, true);
    // Started without being awaited, so the numbers run down during the fight. The countdown takes
    // 2 seconds and the wait below 2.5, which leaves the last number standing briefly before the
    // result.
    StartCoroutine(ClashNumbers(hero, boss));
    FightStartSounds();
    Burst(&GameManager::eff2);
    ComboUserAtk();
    boss->PlayAnimMenemy(AnimSlot::kBossFight, true);
    co_await Wait(2.5);
    if (!hero || !boss) {
        co_return;
    }

    // A draw goes to the boss: against an army of 20, a hero with 20 loses and one with 21 wins.
    // On a win the boss's army is added to the hero's.
    if (hero->armyNumber > armyNumber) {
        PlaySound(SoundId::kBossBeaten);
        hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
        hero->PlayAnimHero(AnimSlot::kVictory, true);
        FiguresPlay(*hero, "win", true);
        boss->PlayAnimBoss(AnimSlot::kBossBeaten, false);
        boss->ShowNumberBox(false);
        Burst(&GameManager::eff1);
        co_await Wait(1);
        // The boss isn't touched from here on, so only the hero has to be still there.
        if (!hero) {
            co_return;
        }
        hero->PlayAnimHero(AnimSlot::kRest, true);
        // SetUserPassed turns the touch areas on through the level controller, so the turn-off has
        // to follow it; the other way round the points would take taps again.
        SetUserPassed();
        // The level is decided: no further move may start while the win screen comes up.
        if (LevelController::Ins) {
            LevelController::Ins->TurnOffColliderPoint();
        }
        PlaySound(SoundId::kPointDone);
        co_await Wait(1);
        if (LevelController::Ins) {
            LevelController::Ins->CallWin();
        }
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kDefeated, false);
    boss->PlayAnimBoss(AnimSlot::kBossRest, true);
    hero->ShowNumberBox(false);
    co_await Wait(2);
    // LevelController::Ins is read afresh after the wait, since the level may have been closed in
    // those two seconds.
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

}  // namespace zx
