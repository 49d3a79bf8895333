// Proves a route level: walks every simple route from the start under the encounter rules and counts how each
// one ends, keeping the winning route with the strongest army.
#pragma once

#include <cstdint>
#include <vector>

#include "game/route/RouteLevelFile.h"

namespace zx {

// How a walk along a given list of points ends.
enum class RouteEnd {
    Won,
    FightLost,
    TrapLost,
    Stuck,       // no road left, or held on a point with no encounter
    Unfinished,  // the list ran out with roads still open
    Illegal,     // a point the hero could not enter from where he stood
};

struct RoutePlay {
    RouteEnd end = RouteEnd::Illegal;
    int army = 0;     // the hero's army where the walk ended
    int entered = 0;  // points entered before the walk ended
};

struct RouteSolution {
    int64_t wins = 0;
    int64_t fightLosses = 0;  // an enemy or boss at least as strong as the hero
    int64_t trapLosses = 0;   // a trap left the hero with 0 or less
    int64_t stuck = 0;        // no road left, or a point with no encounter that holds the hero
    bool complete = true;     // false when the level has more routes than the solver walks
    int bestArmy = 0;         // the hero's army after the best win; 0 when no route wins
    // Points entered by the best winning route, in order, the start left out; empty when none wins.
    std::vector<int> bestRoute;

    int64_t Routes() const { return wins + fightLosses + trapLosses + stuck; }
    int64_t Losses() const { return fightLosses + trapLosses + stuck; }
    bool Winnable() const { return wins > 0; }
};

class RouteSolver {
  public:
    // Beyond this many routes a level is too large to prove by walking it.
    static constexpr int64_t kMaxRoutes = 20'000'000;

    static RouteSolution Solve(const RouteLevelData& level);
    // Walks `route` (points entered in order, the start left out) from the start.
    static RoutePlay Play(const RouteLevelData& level, const std::vector<int>& route);
    // The start point's index, -1 when the level has none.
    static int Start(const RouteLevelData& level);
};

}  // namespace zx
