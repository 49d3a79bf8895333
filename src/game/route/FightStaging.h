// How a route fight is staged: the fighters stepping in, and their number boxes set apart.
#pragma once

#include <type_traits>

#include "core/Math.h"
#include "game/common/Character.h"

namespace zx::route {

// The hero's or an enemy's animation set, played by slot.
using SlotAnimation = decltype(&Character::PlayAnimMenemy);
static_assert(std::is_same_v<SlotAnimation, decltype(&Character::PlayAnimHero)>);

// Steps a unit a little along x, turns it, and sets its stepping animation again at each turn.
void StepIntoFight(Character& unit, SlotAnimation play, bool startLeft, int slot, float firstStep,
                   double firstSeconds, float secondStep, double secondSeconds);
// The step-in moves end on the frame the fight begins; finish them first so their turn-around animation
// cannot replace the attack chains that follow.
void FinishStepIn(Character& hero, Character& enemy);
// Puts the unit's box beside the point, on the side `side` (+1 right, -1 left), its inner edge a small gap
// from the point.
void PlaceNumber(Character& unit, Vector3 point, float side, bool underFeet);
void ShowNumber(Character& unit, int value);

}  // namespace zx::route
