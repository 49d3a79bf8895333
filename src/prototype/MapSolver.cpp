/*
 * Searches the orders in which the unit can meet the objects on a map, counts how the routes end
 * and rebuilds the best winning one as a walk. Solve starts Search at the player's node; From
 * tries the objects Reachable gives, applies Enter to the army and recurses with the set of nodes
 * taken. The result names just those targets, so Solve then has Path fill in the nodes between
 * them. Play replays a given walk through the same Enter, so a change of rule there reaches both.
 */
#include "prototype/MapSolver.h"

#include <algorithm>
#include <deque>
#include <map>

#include "prototype/MapLayout.h"

namespace zx::MapSolver {
namespace {

// PlayerControll has its own kTrapLoss of the same value; changing one alone makes the solver
// disagree with the game.
constexpr int32_t kTrapLoss = 10;

int PlayerNode(const NodeMatrix& m) {
    for (int r = 0; r < kNodeCount; ++r) {
        if (InPlay(m, r) && ObjectAt(m, r) == ObjType::Player) {
            return r;
        }
    }
    return -1;
}

// Nodes that fail this get no bit in Search, so the walk passes over them freely.
bool Acts(ObjType object) {
    return object != ObjType::Nothing && object != ObjType::Shield && object != ObjType::Player;
}

// Counts of the ways to finish from one search state. bestArmy and bestTargets mean something only
// when wins is above 0.
struct Tally {
    int wins = 0, fightLosses = 0, trapLosses = 0, stuck = 0;
    int32_t bestArmy = 0;
    std::vector<int> bestTargets;  // the nodes taken, in order, on the best winning route
};

class Search {
  public:
    explicit Search(const NodeMatrix& m) : m_(m) {
        for (int r = 0; r < kNodeCount; ++r) {
            if (InPlay(m, r) && Acts(ObjectAt(m, r))) {
                int next = int(bit_.size());
                bit_[r] = next;
            }
        }
    }

    Tally From(int node, uint32_t taken, int32_t army) {
        // A node is at most 12 and fits the low 4 bits. The army is left out because the same
        // taken set gives the same sum in whatever order, provided no sum saturates.
        uint64_t key = (uint64_t(taken) << 4) | uint64_t(node);
        if (auto known = memo_.find(key); known != memo_.end()) {
            return known->second;
        }
        Tally tally;
        std::vector<int> next = Reachable(node, taken);
        if (next.empty()) {
            tally.stuck = 1;
        }
        for (int target : next) {
            int32_t after = army;
            WalkEnd end = WalkEnd::Playing;
            bool alive = Enter(ObjectAt(m_, target), m_[target][kNumberColumn], after, end);
            if (!alive) {
                (end == WalkEnd::LostTrap ? tally.trapLosses : tally.fightLosses) += 1;
                continue;
            }
            if (end == WalkEnd::Won) {
                // Keep comes before the count because it reads wins == 0 as no best yet.
                Keep(tally, after, {target});
                tally.wins += 1;
                continue;
            }
            Tally rest = From(target, taken | (1u << bit_[target]), after);
            tally.fightLosses += rest.fightLosses;
            tally.trapLosses += rest.trapLosses;
            tally.stuck += rest.stuck;
            if (rest.wins > 0) {
                std::vector<int> targets{target};
                targets.insert(targets.end(), rest.bestTargets.begin(), rest.bestTargets.end());
                Keep(tally, rest.bestArmy, targets);
                tally.wins += rest.wins;
            }
        }
        memo_[key] = tally;
        return tally;
    }

    // Nodes whose object still acts, next to the region the unit can walk without meeting one.
    std::vector<int> Reachable(int from, uint32_t taken) const {
        std::vector<int> found;
        std::vector<bool> seen(kNodeCount, false);
        std::deque<int> open{from};
        seen[from] = true;
        while (!open.empty()) {
            int at = open.front();
            open.pop_front();
            for (int near : Neighbours(m_, at)) {
                if (seen[near]) {
                    continue;
                }
                seen[near] = true;
                // An object is listed but not walked past, so what lies behind it opens only once
                // it is taken.
                if (Pending(near, taken)) {
                    found.push_back(near);
                } else {
                    open.push_back(near);
                }
            }
        }
        // Keep replaces the best only for a strictly better route, so this order also decides
        // which of two equal routes is reported.
        std::sort(found.begin(), found.end());
        return found;
    }

    bool Pending(int node, uint32_t taken) const {
        auto it = bit_.find(node);
        return it != bit_.end() && (taken & (1u << it->second)) == 0;
    }

    // The shortest walk from `from` to `to` over nodes with nothing left to meet.
    std::vector<int> Path(int from, int to, uint32_t taken) const {
        std::vector<int> back(kNodeCount, -1);
        std::deque<int> open{from};
        back[from] = from;
        while (!open.empty()) {
            int at = open.front();
            open.pop_front();
            if (at == to) {
                break;
            }
            for (int near : Neighbours(m_, at)) {
                // The target itself is still pending and is let through; other pending nodes are
                // not, so the walk meets nothing on the way.
                if (back[near] < 0 && (near == to || !Pending(near, taken))) {
                    back[near] = at;
                    open.push_back(near);
                }
            }
        }
        std::vector<int> path;
        // Relies on `to` being reachable, as a target from Reachable is; an unreached node holds
        // -1. `from` is left out, so successive pieces join without a repeated node.
        for (int at = to; at != from; at = back[at]) {
            path.push_back(at);
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    uint32_t Bit(int node) const { return 1u << bit_.at(node); }

  private:
    static void Keep(Tally& tally, int32_t army, const std::vector<int>& targets) {
        bool better = tally.wins == 0 || army > tally.bestArmy ||
                      (army == tally.bestArmy && targets.size() < tally.bestTargets.size());
        if (better) {
            tally.bestArmy = army;
            tally.bestTargets = targets;
        }
    }

    // A reference: the matrix must outlive the search.
    const NodeMatrix& m_;
    std::map<int, int> bit_;
    std::map<uint64_t, Tally> memo_;
};

}  // namespace

bool Enter(ObjType object, int32_t number, int32_t& army, WalkEnd& end) {
    switch (object) {
        case ObjType::NormalBoss:
        case ObjType::BigBoss:
            // A tie loses: 30 against 30 is a lost fight, while 30 against 20 wins and leaves 50.
            if (number >= army) {
                end = WalkEnd::LostFight;
                return false;
            }
            army = ArmySum(army, number);
            end = object == ObjType::BigBoss ? WalkEnd::Won : WalkEnd::Playing;
            return true;
        case ObjType::Hotstage:
        case ObjType::Man:
            army = ArmySum(army, number);
            return true;
        case ObjType::Trap:
            // The trap's own number is not used: 30 becomes 20, and 10 becomes 0, which loses.
            army = ArmySum(army, -kTrapLoss);
            if (army <= 0) {
                end = WalkEnd::LostTrap;
                return false;
            }
            return true;
        default:
            return true;
    }
}

WalkOutcome Play(const NodeMatrix& m, const std::vector<int>& walk) {
    WalkOutcome outcome;
    int start = PlayerNode(m);
    if (start < 0 || walk.empty() || walk.front() != start) {
        outcome.end = WalkEnd::Stuck;
        return outcome;
    }
    outcome.army = m[start][kNumberColumn];
    outcome.node = start;
    std::vector<bool> taken(kNodeCount, false);
    taken[start] = true;
    for (size_t i = 1; i < walk.size(); ++i) {
        int to = walk[i];
        std::vector<int> near = Neighbours(m, outcome.node);
        if (to < 0 || to >= kNodeCount || std::find(near.begin(), near.end(), to) == near.end()) {
            outcome.end = WalkEnd::Stuck;
            return outcome;
        }
        // Moved before Enter, so a lost unit is reported at the node that beat it.
        outcome.node = to;
        if (taken[to]) {
            continue;
        }
        taken[to] = true;
        if (!Enter(ObjectAt(m, to), m[to][kNumberColumn], outcome.army, outcome.end)) {
            return outcome;
        }
        if (outcome.end == WalkEnd::Won) {
            return outcome;
        }
    }
    return outcome;
}

MapSolution Solve(const NodeMatrix& m) {
    MapSolution solution;
    int start = PlayerNode(m);
    if (start < 0) {
        return solution;
    }
    Search search(m);
    Tally tally = search.From(start, 0, m[start][kNumberColumn]);
    solution.wins = tally.wins;
    solution.fightLosses = tally.fightLosses;
    solution.trapLosses = tally.trapLosses;
    solution.stuck = tally.stuck;
    solution.bestArmy = tally.bestArmy;
    if (tally.wins > 0) {
        solution.bestWalk.push_back(start);
        uint32_t taken = 0;
        int at = start;
        // On the built-in map the best targets are 6, 8, 3, 5, 1, for 30 - 10 + 20 + 20 + 20 + 30
        // = 110. The walk starts 10, 6, 10, 8, since going from 6 to 8 leads back through the
        // start.
        for (int target : tally.bestTargets) {
            for (int node : search.Path(at, target, taken)) {
                solution.bestWalk.push_back(node);
            }
            taken |= search.Bit(target);
            at = target;
        }
    }
    return solution;
}

}  // namespace zx::MapSolver
