// Plays and solves prototype maps by the unit's rules: every order in which the unit can take the nodes that
// hold something, with the army each ends with.
#pragma once

#include <cstdint>
#include <vector>

#include "prototype/NodeMatrix.h"

namespace zx {

enum class WalkEnd { Playing, Won, LostFight, LostTrap, Stuck };

struct WalkOutcome {
    WalkEnd end = WalkEnd::Playing;
    int32_t army = 0;
    int node = -1;  // where the unit stands at the end
};

struct MapSolution {
    int wins = 0;
    int fightLosses = 0;
    int trapLosses = 0;
    int stuck = 0;
    int32_t bestArmy = 0;
    std::vector<int> bestWalk;  // nodes in order from the player's node; consecutive ones share a road

    bool Winnable() const { return wins > 0; }
    int Routes() const { return wins + fightLosses + trapLosses + stuck; }
};

namespace MapSolver {

// The unit walking these nodes in order, each step along a road; a step without a road stops the walk.
WalkOutcome Play(const NodeMatrix& matrix, const std::vector<int>& walk);
MapSolution Solve(const NodeMatrix& matrix);
// What a node does to the army on the unit's first entry; false when the unit is lost there.
bool Enter(ObjType object, int32_t number, int32_t& army, WalkEnd& end);

}  // namespace MapSolver
}  // namespace zx
