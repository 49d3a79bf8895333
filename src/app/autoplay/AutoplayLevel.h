// The campaign bot on one loaded level: reads the level as the player sees it, solves it, and plays the
// solver's answer through the real input path.
#pragma once

#include <string>

namespace zx {

class AutoplayDriver;

struct LevelPlay {
    bool played = false;  // the whole answer went in; the level's own sequences decide the result
    std::string problem;  // why not
};

// Taps the points of the best route one by one, each once the hero is ready to leave his point.
LevelPlay PlayRouteLevel(AutoplayDriver& driver);
// Presses the best path's start button, drags through the rest and lifts the finger.
LevelPlay PlayBoardLevel(AutoplayDriver& driver);

// Drags the two rope heads onto the pillars of the level's proved placement.
LevelPlay PlayZoneLevel(AutoplayDriver& driver);

// The hero's army now: the route or zone hero's number or the board's collected army.
int HeroArmy(bool board);

}  // namespace zx
