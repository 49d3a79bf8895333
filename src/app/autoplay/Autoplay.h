// The campaign bot: plays levels through the real game with the solver's routes and paths, one line a level.
#pragma once

#include <optional>
#include <string>

namespace zx {

class GameSession;

struct AutoplayRange {
    int from = 1;
    int to = 0;  // 0: up to the last level of the campaign
};

// "" for every level, "N" for one, "FROM-TO" for a run of them; nullopt for any other text.
std::optional<AutoplayRange> ParseAutoplayRange(const std::string& text);

// Plays the levels of `range` from the main menu of a started session: taps along each route level's best
// route, drags each board's best path, closes interstitials and presses Next on every win. Returns the exit
// code: 0 when every level was won, 1 when one was not, 2 for a bad range.
int RunAutoplay(GameSession& session, const std::string& range);

}  // namespace zx
