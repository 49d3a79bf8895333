// The points that can end a level badly: a trap, and the hero stuck with no road on.
#include "game/route/RoutePoint.h"

#include "game/common/AnimSlot.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/SoundIds.h"
#include "game/route/LevelController.h"
#include "game/route/RouteActions.h"

namespace zx {

using namespace route;

// The trap's armyNumber carries its own sign, so it's simply added: a hero of 10 at a trap of -4
// goes on with 6, and at -10 he reaches 0 and loses.
Co RoutePoint::UserTrapped() {
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    PlaySound(SoundId::kTrap);
    hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
    if (Character* unit = charPoint.Get()) {
        unit->ShowNumberBox(false);
    }
    if (hero->armyNumber <= 0) {
        hero->PlayAnimHero(AnimSlot::kDefeated, false);
        co_await Wait(3);
        if (LevelController::Ins) {
            LevelController::Ins->CallLose();
        }
        co_return;
    }
    // Makes the point a User point, which CheckArrowUser needs to offer roads. Surviving the trap
    // can still lose the level if no road is open.
    SetUserPassed();
    hero->PlayAnimHero(AnimSlot::kRest, true);
    CheckArrowUser();
}

// Started by CheckArrowUser when the hero has nowhere to go. The loss is reported even if he is
// already gone.
Co RoutePoint::LoseRoutine() {
    Ref<Character> hero(Hero());
    if (hero) {
        hero->PlayAnimHero(AnimSlot::kStuck, true);
        hero->ShowNumberBox(false);
        FiguresPlay(*hero, "die", false);
    }
    co_await Wait(2);
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

}  // namespace zx
