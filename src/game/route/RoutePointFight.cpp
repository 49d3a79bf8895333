// What every route fight shares: its bursts, its sounds, the attack chains, and the two numbers clashing.
#include "game/route/RoutePoint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "engine/scene/Engine.h"
#include "game/common/AnimSlot.h"
#include "game/common/BadgeSpacing.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "game/route/FightStaging.h"
#include "game/route/RouteActions.h"

namespace zx {
namespace {

constexpr int kClashSteps = 20;
constexpr double kClashSeconds = 2;

}  // namespace

using namespace route;

// Takes a pointer to member so that callers name the effect, as in &GameManager::eff2, and the
// manager is looked up once here. With no manager, Instantiate is handed a null prefab and no
// burst is placed.
void RoutePoint::Burst(PrefabRef GameManager::*effect) {
    if (GameObject* copy = Instantiate(GameManager::Ins ? GameManager::Ins->*effect : nullptr, gameObject)) {
        copy->transform.localPosition = {0, 0, 0};
    }
}

// The two sides always have opposite signs, so the numbers never share one. With equal x the hero
// counts as standing on the right. Spacing is applied once both are placed.
void RoutePoint::SpreadNumbers(Character& hero, Character& enemy, bool underFeet) {
    Vector3 here = transform().Position();
    bool heroRight = hero.transform().Position().x >= enemy.transform().Position().x;
    PlaceNumber(hero, here, heroRight ? 1 : -1, underFeet);
    PlaceNumber(enemy, here, heroRight ? -1 : 1, underFeet);
    BadgeSpacing::ApplyAround(*gameObject);
}

// While the armies clash both numbers run down together by the smaller army; the decision then shows
// what the rules make of the fight.
Co RoutePoint::ClashNumbers(Ref<Character> hero, Ref<Character> enemy) {
    // Both armies are copied at the start, so a change to the hero's army during the countdown
    // can't make the shown numbers jump.
    int heroArmy = hero->armyNumber;
    int enemyArmy = armyNumber;
    // An army of zero or less gives lost = 0 and so steps = 0: the loop is skipped and neither
    // division by steps is reached.
    int lost = std::max(0, std::min(heroArmy, enemyArmy));
    // Small armies drop one at a time: a loss of 7 takes 7 steps of 2/7 second, while a loss of 50
    // takes 20 steps of 0.1.
    int steps = std::min(lost, kClashSteps);
    for (int i = 1; i <= steps; ++i) {
        co_await Wait(kClashSeconds / steps);
        if (!hero || !enemy) {
            co_return;
        }
        // Worked out from the total each time, so rounding doesn't pile up: for a loss of 50 in 20
        // steps, gone is 2, 5, 7 and finally exactly 50. The product is 64-bit because a loss
        // above about 107 million times 20 would overflow an int.
        int gone = static_cast<int>(static_cast<int64_t>(lost) * i / steps);
        ShowNumber(*hero, heroArmy - gone);
        ShowNumber(*enemy, enemyArmy - gone);
    }
}

void RoutePoint::FightStartSounds() {
    PlaySound(Random::Range(SoundId::kFightBlow, SoundId::kFightBlow + SoundId::kFightBlowCount));
    PlaySound(SoundId::kFightStrike);
}

void RoutePoint::ComboUserAtk() {
    using namespace AnimSlot;
    static const std::vector<int> kChains[3] = {
        {kAttack1, kAttack2, kAttack3}, {kAttack3, kAttack2, kAttack1}, {kAttack2, kAttack1, kAttack3}};
    if (Character* hero = Hero()) {
        // Counts on the integer Range leaving out its upper bound, which keeps the index within 0
        // to 2.
        hero->PlaySlotChain(kChains[Random::Range(0, 3)]);
    }
}

// Called by the minor fight only; UserVsBoss loops a single boss animation instead.
void RoutePoint::ComboEnemyAtk() {
    using namespace AnimSlot;
    static const std::vector<int> kChains[3] = {
        {kAttack3, kAttack2, kAttack3}, {kAttack3, kAttack2, kAttack1}, {kAttack2, kAttack1, kAttack3}};
    if (Character* unit = charPoint.Get()) {
        unit->PlaySlotChain(kChains[Random::Range(0, 3)]);
    }
}

}  // namespace zx
