// The points that give: a freed prisoner and the doubling item.
#include "game/route/RoutePoint.h"

#include "game/common/AnimSlot.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "game/route/RouteActions.h"

namespace zx {
namespace {

// After a pick-up the hero stands again, holds the point, and is offered the roads on.
void HeroMovesOn(RoutePoint& point, Character& hero) {
    hero.PlayAnimHero(AnimSlot::kRest, true);
    point.SetUserPassed();
    route::PlaySound(SoundId::kPointDone);
    point.CheckArrowUser();
}

}  // namespace

using namespace route;

Co RoutePoint::UserVsPrisoner() {
    // Held by Ref because the hero is used again after the wait and may be gone by then; the
    // second test then skips HeroMovesOn.
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kJoy, false);
    FiguresPlay(*hero, "win", false);
    // RouteSolver adds a prisoner's army with the same AddArmy, so a change to the sum here must
    // be made there too, or its routes stop matching play.
    hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
    Burst(&GameManager::eff1);
    PlaySound(SoundId::kPrisonerFreed);
    hero->AddChildUser(1, FigureTemplate());
    if (Character* unit = charPoint.Get()) {
        unit->gameObject->SetActive(false);
    }
    co_await Wait(1.6);
    if (hero) {
        HeroMovesOn(*this, *hero);
    }
}

Co RoutePoint::UserGetItemx2() {
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    Burst(&GameManager::eff1);
    hero->PlayAnimHero(AnimSlot::kJoy, false);
    // Shares DoubleArmy with RouteSolver, under the same condition as the prisoner's sum.
    hero->SetNumUser(BasicMethod::DoubleArmy(hero->armyNumber));
    if (Character* unit = charPoint.Get()) {
        unit->gameObject->SetActive(false);
    }
    PlaySound(SoundId::kItemX2);
    co_await Wait(1.6);
    if (hero) {
        HeroMovesOn(*this, *hero);
    }
}

}  // namespace zx
