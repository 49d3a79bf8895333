/*
 * Searches a board depth first from the start buttons, summing the army along the path and scoring
 * it against the boss. A second, greedy walk gives the careless result to compare with. Solve runs
 * both on one PathWalker, which writes into the BoardSolution it was given and takes its steps
 * from the lists that Neighbours builds once.
 */
#include "game/solver/BoardSolver.h"

#include "game/board/BoardButton.h"

namespace zx {
namespace {

bool Joins(const BoardButtonData& button) {
    return button.type != TypeBtn::Decor;
}

class PathWalker {
  public:
    PathWalker(const BoardData& board, BoardSolution& solution)
        : board_(board),
          solution_(solution),
          neighbours_(BoardSolver::Neighbours(board)),
          onPath_(board.buttons.size(), false) {}

    // Stops at the path limit; wins, losses and the best path then cover just the part walked so
    // far.
    void FromEachStart() {
        for (size_t i = 0; i < board_.buttons.size() && solution_.complete; ++i) {
            const BoardButtonData& button = board_.buttons[i];
            if (Joins(button) && button.isStart) {
                Step(int(i), 0);
                path_.clear();
            }
        }
    }

    void Careless() {
        for (size_t i = 0; i < board_.buttons.size(); ++i) {
            const BoardButtonData& button = board_.buttons[i];
            if (!Joins(button) || !button.isStart) {
                continue;
            }
            std::vector<int> path{int(i)};
            std::vector<bool> taken(board_.buttons.size(), false);
            taken[i] = true;
            int64_t army = button.numArmy;
            for (int at = int(i);;) {
                int richest = -1;
                for (int next : neighbours_[size_t(at)]) {
                    // The strict comparison keeps the lowest index among equals: free neighbours
                    // worth 3, 7 and 7 give the first 7. A negative army is still taken when
                    // nothing better is free.
                    if (!taken[size_t(next)] &&
                        (richest < 0 ||
                         board_.buttons[size_t(next)].numArmy > board_.buttons[size_t(richest)].numArmy)) {
                        richest = next;
                    }
                }
                if (richest < 0) {
                    break;
                }
                taken[size_t(richest)] = true;
                path.push_back(richest);
                army += board_.buttons[size_t(richest)].numArmy;
                at = richest;
            }
            if (path.size() >= 2 && (solution_.carelessPath.empty() || army > solution_.carelessArmy)) {
                solution_.carelessArmy = army;
                solution_.carelessPath = std::move(path);
            }
        }
    }

  private:
    // Counts the path at each button after the first, so walking A, B, C commits A-B and then
    // A-B-C. The button is marked on entry and freed on return, which lets another branch pass
    // through it.
    void Step(int button, int64_t army) {
        onPath_[size_t(button)] = true;
        path_.push_back(button);
        army += board_.buttons[size_t(button)].numArmy;
        if (path_.size() >= 2) {
            Commit(army);
        }
        for (int next : neighbours_[size_t(button)]) {
            if (!solution_.complete) {
                break;
            }
            if (!onPath_[size_t(next)]) {
                Step(next, army);
            }
        }
        path_.pop_back();
        onPath_[size_t(button)] = false;
    }

    void Commit(int64_t army) {
        // The flag falls only when one path more than the limit turns up, so a board with exactly
        // kMaxPaths paths still counts as complete.
        if (solution_.Paths() >= BoardSolver::kMaxPaths) {
            solution_.complete = false;
            return;
        }
        // A tie loses: 10 against a boss of 10 is a loss, 11 is a win.
        if (army > board_.armyBoss) {
            ++solution_.wins;
        } else {
            ++solution_.losses;
        }
        // Between equal armies the shorter path, then the one found first.
        if (solution_.bestPath.empty() || army > solution_.bestArmy ||
            (army == solution_.bestArmy && path_.size() < solution_.bestPath.size())) {
            solution_.bestArmy = army;
            solution_.bestPath = path_;
        }
    }

    const BoardData& board_;
    BoardSolution& solution_;
    std::vector<std::vector<int>> neighbours_;
    std::vector<bool> onPath_;
    std::vector<int> path_;
};

}  // namespace

// Each list sits at its button's own index, empty for a decoration, and runs in ascending order,
// which settles ties in both walks.
std::vector<std::vector<int>> BoardSolver::Neighbours(const BoardData& board) {
    std::vector<std::vector<int>> neighbours(board.buttons.size());
    for (size_t i = 0; i < board.buttons.size(); ++i) {
        for (size_t j = 0; j < board.buttons.size(); ++j) {
            const BoardButtonData& a = board.buttons[i];
            const BoardButtonData& b = board.buttons[j];
            if (i != j && Joins(a) && Joins(b) &&
                BoardButton::AreNeighbours({a.pos.x, a.pos.y, 0}, {b.pos.x, b.pos.y, 0})) {
                neighbours[i].push_back(int(j));
            }
        }
    }
    return neighbours;
}

BoardSolution BoardSolver::Solve(const BoardData& board) {
    BoardSolution solution;
    PathWalker walker(board, solution);
    walker.FromEachStart();
    walker.Careless();
    return solution;
}

}  // namespace zx
