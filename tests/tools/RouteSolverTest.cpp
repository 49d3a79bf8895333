// The route solver against small hand-made maps: every way a route ends, the army arithmetic at its edges,
// and the best route it hands to the hints and the bot.
#include <gtest/gtest.h>

#include <climits>

#include "game/solver/RouteSolver.h"

namespace zx {
namespace {

struct P {
    TypePoint kind;
    int army;
    std::vector<int> connect;
};

// Roads are listed at both ends, as the level loader demands.
RouteLevelData Map(const std::vector<P>& points) {
    RouteLevelData level;
    for (const P& p : points) {
        level.points.push_back({p.kind, p.army, {}, p.connect});
    }
    return level;
}

// A chain from the start: User(hero) - a - b - ...
RouteLevelData Chain(int hero, const std::vector<std::pair<TypePoint, int>>& after) {
    std::vector<P> points{{TypePoint::User, hero, {1}}};
    for (size_t i = 0; i < after.size(); ++i) {
        std::vector<int> connect{int(i)};
        if (i + 1 < after.size()) {
            connect.push_back(int(i + 2));
        }
        points.push_back({after[i].first, after[i].second, connect});
    }
    return Map(points);
}

TEST(RouteSolver, EachWayARouteEndsIsCountedOnce) {
    struct Case {
        const char* name;
        RouteLevelData level;
        int64_t wins, fight, trap, stuck;
        int bestArmy;
    };
    using T = TypePoint;
    const Case cases[] = {
        {"an equal enemy beats the hero", Chain(10, {{T::MEnemy, 10}, {T::Boss, 1}}), 0, 1, 0, 0, 0},
        {"one more is enough", Chain(11, {{T::MEnemy, 10}, {T::Boss, 20}}), 1, 0, 0, 0, 41},
        {"an equal boss beats the hero", Chain(4, {{T::Boss, 4}}), 0, 1, 0, 0, 0},
        {"Boss2 and Boss3 end the level too", Chain(5, {{T::Boss2, 4}}), 1, 0, 0, 0, 9},
        {"a trap down to 0 loses", Chain(3, {{T::Trap, -3}, {T::Boss, 0}}), 0, 0, 1, 0, 0},
        {"a trap down to 1 goes on", Chain(3, {{T::Trap, -2}, {T::Boss, 0}}), 1, 0, 0, 0, 1},
        {"a beaten enemy at a dead end is stuck", Chain(5, {{T::MEnemy, 2}}), 0, 0, 0, 1, 0},
        {"a freed prisoner at a dead end is stuck", Chain(5, {{T::Prisoner3, 2}}), 0, 0, 0, 1, 0},
        {"a point with no encounter holds the hero", Chain(5, {{T::REnemy, 1}, {T::Boss, 1}}), 0, 0, 0, 1, 0},
        {"a start with only blanks around is stuck at once", Chain(5, {{T::None, 0}, {T::Boss, 1}}), 0, 0, 0,
         1, 0},
        {"the doubling item doubles", Chain(7, {{T::ItemX2, 99}, {T::Prisoner, 3}, {T::Boss, 16}}), 1, 0, 0,
         0, 33},
        {"doubling stops at the 32-bit limit", Chain(1'500'000'000, {{T::ItemX2, 0}, {T::Boss, INT_MAX - 1}}),
         1, 0, 0, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteSolution s = RouteSolver::Solve(c.level);
        EXPECT_EQ(s.wins, c.wins);
        EXPECT_EQ(s.fightLosses, c.fight);
        EXPECT_EQ(s.trapLosses, c.trap);
        EXPECT_EQ(s.stuck, c.stuck);
        EXPECT_EQ(s.bestArmy, c.bestArmy);
        EXPECT_TRUE(s.complete);
    }
}

// 0 User 3; 1 Prisoner 4 (dead end); 2 ItemX2; 3 Prisoner 5; 4 MEnemy 12; 5 Boss 25.
// The start reaches 1, 2 and 3; 2 and 3 are joined; both reach the enemy, which guards the boss.
RouteLevelData OrderMatters() {
    using T = TypePoint;
    return Map({{T::User, 3, {1, 2, 3}},
                {T::Prisoner, 4, {0}},
                {T::ItemX2, 0, {0, 3, 4}},
                {T::Prisoner, 5, {0, 2, 4}},
                {T::MEnemy, 12, {2, 3, 5}},
                {T::Boss, 25, {4}}});
}

TEST(RouteSolver, WalksEverySimpleRouteAndKeepsTheStrongestWin) {
    RouteSolution s = RouteSolver::Solve(OrderMatters());
    // 0-1 stuck; 0-2-3-4 (6+5=11 loses to 12); 0-2-4 (6 loses); 0-3-2-4-5 (16, 28, beats 25);
    // 0-3-4 (8 loses).
    EXPECT_EQ(s.Routes(), 5);
    EXPECT_EQ(s.wins, 1);
    EXPECT_EQ(s.fightLosses, 3);
    EXPECT_EQ(s.stuck, 1);
    EXPECT_EQ(s.bestArmy, 53);
    EXPECT_EQ(s.bestRoute, (std::vector<int>{3, 2, 4, 5}));
}

TEST(RouteSolver, BetweenEqualArmiesTheShorterRouteIsBest) {
    using T = TypePoint;
    // Straight to the boss, or round by a prisoner worth nothing.
    RouteLevelData level = Map({{T::User, 5, {1, 2}}, {T::Prisoner, 0, {0, 2}}, {T::Boss, 1, {0, 1}}});
    RouteSolution s = RouteSolver::Solve(level);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.bestRoute, (std::vector<int>{2}));
}

TEST(RouteSolver, PlayReplaysAGivenRoute) {
    RouteLevelData level = OrderMatters();
    struct Case {
        std::vector<int> route;
        RouteEnd end;
        int army;
    };
    const Case cases[] = {
        {{3, 2, 4, 5}, RouteEnd::Won, 53},
        {{2, 3, 4}, RouteEnd::FightLost, 11},
        {{1}, RouteEnd::Stuck, 7},
        {{3, 2}, RouteEnd::Unfinished, 16},
        {{4}, RouteEnd::Illegal, 3},               // not next to the start
        {{3, 0}, RouteEnd::Illegal, 8},            // back onto the trail
        {{3, 2, 4, 5, 1}, RouteEnd::Illegal, 53},  // past the end of the level
    };
    for (const Case& c : cases) {
        RoutePlay play = RouteSolver::Play(level, c.route);
        EXPECT_EQ(play.end, c.end) << testing::PrintToString(c.route);
        EXPECT_EQ(play.army, c.army) << testing::PrintToString(c.route);
    }
}

}  // namespace
}  // namespace zx
