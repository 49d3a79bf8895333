// The bot for the line-drawing prototype: plays its levels along the solver's best walk, one line a level.
#pragma once

#include <string>

namespace zx {

class GameSession;

// Plays the prototype's levels of `range` ("" for all twelve) from its start screen, tapping each road of
// the best walk once the unit is ready for it. 0 when every level was won, 1 when one was not, 2 for a bad
// range.
int RunPrototypeAutoplay(GameSession& session, const std::string& range);

}  // namespace zx
