// The unit's rules as the solver plays them, on the built-in map and on small maps of one rule each.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "prototype/MapLayout.h"
#include "prototype/MapSolver.h"

namespace zx {
namespace {

// A map of the given nodes in play, empty elsewhere.
NodeMatrix Map(std::vector<std::pair<int, NodeRow>> rows) {
    NodeMatrix m{};
    for (auto& row : m) {
        row[kKindColumn] = -1;
    }
    for (auto& [node, row] : rows) {
        m[node] = row;
    }
    return m;
}

NodeRow Row(ObjType object, int32_t number, std::vector<int> roads = {}) {
    NodeRow row{};
    for (int to : roads) {
        row[to] = 1;
    }
    row[kObjectColumn] = static_cast<int32_t>(object);
    row[kNumberColumn] = number;
    return row;
}

TEST(MapSolverTest, OnTheBuiltInMapTheHostageWayWinsWithOneHundred) {
    WalkOutcome outcome = MapSolver::Play(BuiltInMap(), {10, 8, 5, 1});
    EXPECT_EQ(outcome.end, WalkEnd::Won);
    EXPECT_EQ(outcome.army, 100);
}

TEST(MapSolverTest, OnTheBuiltInMapTheTrapWayLosesTheTieAtTheNormalBoss) {
    WalkOutcome outcome = MapSolver::Play(BuiltInMap(), {10, 6, 3, 1});
    EXPECT_EQ(outcome.end, WalkEnd::LostFight);
    EXPECT_EQ(outcome.army, 20);
    EXPECT_EQ(outcome.node, 3);
}

// Walking back over taken nodes costs nothing, so the best way takes everything before the big boss.
TEST(MapSolverTest, OnTheBuiltInMapTheBestWayTakesEveryNodeBeforeTheBigBoss) {
    MapSolution solution = MapSolver::Solve(BuiltInMap());
    EXPECT_EQ(solution.wins, 11);
    EXPECT_EQ(solution.fightLosses, 1) << "trap then normal boss, before the hostage";
    EXPECT_EQ(solution.bestArmy, 30 - 10 + 20 + 20 + 20 + 30);
    WalkOutcome played = MapSolver::Play(BuiltInMap(), solution.bestWalk);
    EXPECT_EQ(played.end, WalkEnd::Won);
    EXPECT_EQ(played.army, solution.bestArmy);
    EXPECT_EQ(solution.bestWalk.back(), 1);
}

TEST(MapSolverTest, ATrapThatTakesTheArmyToZeroIsALoss) {
    NodeMatrix m = Map({{10, Row(ObjType::Player, 10, {7})},
                        {7, Row(ObjType::Trap, 99, {4})},
                        {4, Row(ObjType::BigBoss, 1)}});
    WalkOutcome outcome = MapSolver::Play(m, {10, 7, 4});
    EXPECT_EQ(outcome.end, WalkEnd::LostTrap);
    EXPECT_EQ(outcome.army, 0) << "a trap takes 10 whatever its row says";
}

TEST(MapSolverTest, ArmySumsSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    NodeMatrix m = Map({{10, Row(ObjType::Player, kMax - 5, {7})},
                        {7, Row(ObjType::Hotstage, 100, {4})},
                        {4, Row(ObjType::BigBoss, 1000)}});
    WalkOutcome outcome = MapSolver::Play(m, {10, 7, 4});
    EXPECT_EQ(outcome.end, WalkEnd::Won);
    EXPECT_EQ(outcome.army, kMax);
    EXPECT_EQ(ArmySum(std::numeric_limits<int32_t>::min(), -10), std::numeric_limits<int32_t>::min());
}

TEST(MapSolverTest, ANodeActsOnlyOnTheFirstEntry) {
    NodeMatrix m = Map({{7, Row(ObjType::Player, 10, {4, 10})},
                        {4, Row(ObjType::Hotstage, 10)},
                        {10, Row(ObjType::BigBoss, 25)}});
    EXPECT_EQ(MapSolver::Play(m, {7, 4, 7, 4, 7, 10}).end, WalkEnd::LostFight);
    EXPECT_EQ(MapSolver::Play(m, {7, 4, 7, 10}).end, WalkEnd::LostFight);
    m[10][kNumberColumn] = 19;
    EXPECT_EQ(MapSolver::Play(m, {7, 4, 7, 10}).army, 39);
}

TEST(MapSolverTest, AStepWithoutARoadStopsTheWalk) {
    EXPECT_EQ(MapSolver::Play(BuiltInMap(), {10, 5}).end, WalkEnd::Stuck);
}

TEST(MapSolverTest, AMapWithNothingToTakeIsStuck) {
    NodeMatrix m = Map({{10, Row(ObjType::Player, 10, {7})}, {7, Row(ObjType::Shield, 0)}});
    MapSolution solution = MapSolver::Solve(m);
    EXPECT_FALSE(solution.Winnable());
    EXPECT_EQ(solution.stuck, 1);
}

TEST(MapLayoutTest, ARoadGivenBothWaysIsDrawnOnceFromTheLowerNode) {
    NodeMatrix m = Map({{2, Row(ObjType::Nothing, 0, {5})},
                        {5, Row(ObjType::Player, 3, {2, 8})},
                        {8, Row(ObjType::Nothing, 0)}});
    std::vector<Road> roads = RoadsOf(m);
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_EQ(roads[0].from, 2);
    EXPECT_EQ(roads[0].to, 5);
    EXPECT_EQ(roads[1].from, 5);
    EXPECT_EQ(roads[1].to, 8);
}

TEST(MapLayoutTest, TheBuiltInMapHasSixRoads) {
    EXPECT_EQ(RoadsOf(BuiltInMap()).size(), 6u);
    EXPECT_EQ(CheckClearance(BuiltInMap()), "");
}

TEST(MapLayoutTest, ARoadOverAThirdNodeIsReported) {
    NodeMatrix m = Map(
        {{1, Row(ObjType::BigBoss, 1, {7})}, {4, Row(ObjType::Nothing, 0)}, {7, Row(ObjType::Player, 3)}});
    EXPECT_EQ(CheckClearance(m), "the road from node 1 to node 7 runs over node 4");
}

}  // namespace
}  // namespace zx
