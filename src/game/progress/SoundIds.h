// The ids SoundController plays by: indices into its effect and music clip lists.
#pragma once

namespace zx {

namespace SoundId {
// Every fight opens with one of the three blows from kFightBlow, drawn uniformly, and kFightStrike with it.
constexpr int kFightBlow = 0;
constexpr int kFightBlowCount = 3;
constexpr int kWin = 3;         // the win screen
constexpr int kLose = 4;        // the lose screen
constexpr int kClick = 5;       // every button
constexpr int kBossFight = 6;   // a boss fight, or the board's fight, begins
constexpr int kBossBeaten = 7;  // the hero beats a boss or wins the board's fight
constexpr int kPointDone = 8;   // the hero is done with a point; the board's boss falls
constexpr int kPrisonerFreed = 9;
constexpr int kTrap = 10;
constexpr int kItemX2 = 11;
constexpr int kBoardStep = 12;  // the board's army path gains or gives back a button
constexpr int kFightStrike = 13;
constexpr int kPopupOpenClose = 20;
constexpr int kPopupClose = 37;
constexpr int kCount = 40;  // clips the effect list must hold; the chase mode plays 38 and 39
}  // namespace SoundId

namespace MusicId {
constexpr int kMenu = 0;
constexpr int kLevel = 1;  // route, zone and board levels alike
constexpr int kCount = 2;
}  // namespace MusicId

}  // namespace zx
