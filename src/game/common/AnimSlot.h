// The animation slots the game plays: slot i is entry i of a unit's lstAnim, and what a slot shows depends on
// the unit it belongs to.
#pragma once

namespace zx::AnimSlot {

// The hero, minor enemies and soldier figures.
constexpr int kAttack1 = 0;  // the three attack moves, chained into combos
constexpr int kAttack2 = 1;
constexpr int kAttack3 = 2;
constexpr int kDefeated = 3;  // the hero loses, a minor enemy is beaten, a figure dies at a trap
constexpr int kRest = 4;      // looped at rest; also the minor soldier standing on a point
constexpr int kStuck = 5;     // the hero with no road left
constexpr int kWalk = 6;      // walking, and stepping into a fight
constexpr int kVictory = 8;   // the hero's win, a minor enemy that beat him, a figure's first cheer
constexpr int kJoy = 9;       // the hero frees a prisoner or takes the doubling item; a figure's second cheer

// Ranged enemies and ranged soldiers standing on a point.
constexpr int kRangedRest = 2;

// Bosses.
constexpr int kBossFight = 0;
constexpr int kBossBeaten = 1;
constexpr int kBossRest = 2;  // also once it has beaten the hero

// Prisoners at rest, one slot per kind.
constexpr int kPrisonerRest = 0;
constexpr int kPrisoner2Rest = 1;
constexpr int kPrisoner3Rest = 2;

}  // namespace zx::AnimSlot
