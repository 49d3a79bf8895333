/*
 * Solve and Play both follow roads from the start point and settle each point entered with Enter,
 * so the two agree on how an army grows and when a level ends. Solve tries the branches
 * recursively through Walker, which undoes its marks on the way back and tallies the endings. Play
 * follows one given list and reports where it stopped.
 */
#include "game/solver/RouteSolver.h"

#include <algorithm>

#include "game/common/BasicMethod.h"

namespace zx {
namespace {

enum class Outcome { GoOn, Won, FightLost, TrapLost, Held };

// What entering a point does to the army, by the same arithmetic as the encounters.
Outcome Enter(const RoutePointData& point, int& army) {
    switch (point.kind) {
        case TypePoint::MEnemy:
            // Equal armies lose: 10 against 10 ends the level and leaves army as it was, while 11
            // against 10 goes on to AddArmy.
            if (army <= point.army) {
                return Outcome::FightLost;
            }
            army = BasicMethod::AddArmy(army, point.army);
            return Outcome::GoOn;
        case TypePoint::Boss:
        case TypePoint::Boss2:
        case TypePoint::Boss3:
            if (army <= point.army) {
                return Outcome::FightLost;
            }
            army = BasicMethod::AddArmy(army, point.army);
            return Outcome::Won;
        case TypePoint::Prisoner:
        case TypePoint::Prisoner2:
        case TypePoint::Prisoner3:
            army = BasicMethod::AddArmy(army, point.army);
            return Outcome::GoOn;
        case TypePoint::ItemX2:
            army = BasicMethod::DoubleArmy(army);
            return Outcome::GoOn;
        case TypePoint::Trap:
            // The sum is stored before the test, so after a lost trap Play reports the army the
            // trap left, not the one the hero came with.
            army = BasicMethod::AddArmy(army, point.army);
            return army <= 0 ? Outcome::TrapLost : Outcome::GoOn;
        default:
            // REnemy and the soldier kinds start no encounter: the hero waits there for good.
            return Outcome::Held;
    }
}

// The arrows offer every road to a point not yet entered that is not a blank.
bool CanEnter(const RoutePointData& point, bool entered) {
    return !entered && point.kind != TypePoint::None;
}

bool HasRoad(const RouteLevelData& level, int from, const std::vector<bool>& entered) {
    for (int next : level.points[size_t(from)].connect) {
        if (CanEnter(level.points[size_t(next)], entered[size_t(next)])) {
            return true;
        }
    }
    return false;
}

// entered_ and route_ describe the branch being walked, and Leave restores both before it returns;
// solution_ gathers the results of the whole walk.
class Walker {
  public:
    explicit Walker(const RouteLevelData& level) : level_(level), entered_(level.points.size(), false) {}

    RouteSolution Run() {
        int start = RouteSolver::Start(level_);
        if (start < 0) {
            // A level with no start counts as one stuck route, so Routes() is 1 and Winnable() is
            // false.
            solution_.stuck = 1;
            return solution_;
        }
        entered_[size_t(start)] = true;
        Leave(start, level_.points[size_t(start)].army);
        return solution_;
    }

  private:
    // The hero stands on `from` with `army` and picks each road the arrows offer in turn.
    void Leave(int from, int army) {
        bool moved = false;
        for (int next : level_.points[size_t(from)].connect) {
            const RoutePointData& point = level_.points[size_t(next)];
            if (!CanEnter(point, entered_[size_t(next)])) {
                continue;
            }
            moved = true;
            // Checked before each new road, so at the limit each pending call returns at its next
            // open road. A level with exactly kMaxRoutes routes stays complete.
            if (solution_.Routes() >= RouteSolver::kMaxRoutes) {
                solution_.complete = false;
                return;
            }
            route_.push_back(next);
            // Each road starts from its own copy: a prisoner freed on one road must not strengthen
            // the hero on the next.
            int after = army;
            switch (Enter(point, after)) {
                case Outcome::GoOn:
                    // Only a branch that goes on needs the mark, as the other outcomes walk no
                    // further. Clearing it afterwards lets a different route reach the same point.
                    entered_[size_t(next)] = true;
                    Leave(next, after);
                    entered_[size_t(next)] = false;
                    break;
                case Outcome::Won:
                    ++solution_.wins;
                    if (IsBetter(after)) {
                        solution_.bestArmy = after;
                        solution_.bestRoute = route_;
                    }
                    break;
                case Outcome::FightLost:
                    ++solution_.fightLosses;
                    break;
                case Outcome::TrapLost:
                    ++solution_.trapLosses;
                    break;
                case Outcome::Held:
                    ++solution_.stuck;
                    break;
            }
            route_.pop_back();
        }
        if (!moved) {
            ++solution_.stuck;
        }
    }

    // The strongest army wins; between equals the shorter route, then the one found first.
    bool IsBetter(int army) const {
        // The empty test accepts the first win whatever its army; a recorded winning route holds
        // at least the boss point.
        if (solution_.bestRoute.empty() || army > solution_.bestArmy) {
            return true;
        }
        return army == solution_.bestArmy && route_.size() < solution_.bestRoute.size();
    }

    const RouteLevelData& level_;
    std::vector<bool> entered_;
    std::vector<int> route_;
    RouteSolution solution_;
};

}  // namespace

RouteSolution RouteSolver::Solve(const RouteLevelData& level) {
    return Walker(level).Run();
}

int RouteSolver::Start(const RouteLevelData& level) {
    // With several User points the first in the list is the start; entering a later one gives
    // Held.
    auto start = std::find_if(level.points.begin(), level.points.end(),
                              [](const RoutePointData& p) { return p.kind == TypePoint::User; });
    return start == level.points.end() ? -1 : int(start - level.points.begin());
}

RoutePlay RouteSolver::Play(const RouteLevelData& level, const std::vector<int>& route) {
    RoutePlay play;
    int at = Start(level);
    if (at < 0) {
        return play;
    }
    std::vector<bool> entered(level.points.size(), false);
    entered[size_t(at)] = true;
    play.army = level.points[size_t(at)].army;
    for (int next : route) {
        const auto& roads = level.points[size_t(at)].connect;
        bool joined = std::find(roads.begin(), roads.end(), next) != roads.end();
        // Tested before the next point is judged, so a list that runs past a dead end is Stuck
        // rather than Illegal.
        if (!HasRoad(level, at, entered)) {
            play.end = RouteEnd::Stuck;
            return play;
        }
        // joined comes first, so an index that is not among the roads is turned down before it is
        // used on points.
        if (!joined || !CanEnter(level.points[size_t(next)], entered[size_t(next)])) {
            play.end = RouteEnd::Illegal;
            return play;
        }
        ++play.entered;
        entered[size_t(next)] = true;
        switch (Enter(level.points[size_t(next)], play.army)) {
            case Outcome::GoOn:
                at = next;
                continue;
            case Outcome::Won:
                play.end = RouteEnd::Won;
                break;
            case Outcome::FightLost:
                play.end = RouteEnd::FightLost;
                break;
            case Outcome::TrapLost:
                play.end = RouteEnd::TrapLost;
                break;
            case Outcome::Held:
                play.end = RouteEnd::Stuck;
                break;
        }
        // Points listed after the one that ended the level are never reached.
        if (size_t(play.entered) != route.size()) {
            play.end = RouteEnd::Illegal;
        }
        return play;
    }
    // An empty list also lands here, judged from the start point.
    play.end = HasRoad(level, at, entered) ? RouteEnd::Unfinished : RouteEnd::Stuck;
    return play;
}

}  // namespace zx
