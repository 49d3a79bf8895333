/*
 * Takes each prototype level through reading, parsing, solving and a replay of the best walk,
 * stopping at the first stage that fails. The reason stays in the level's result, and Line later
 * turns that result into printable text. A failed level does not stop the ones after it.
 */
#include "PrototypeCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "prototype/LevelFile.h"

namespace zx::levelcheck {
namespace {

// Joins the nodes with dashes, so 0, 3, 5 becomes "0-3-5"; an empty walk gives an empty string.
std::string Walk(const std::vector<int>& nodes) {
    std::string text;
    for (int node : nodes) {
        text += (text.empty() ? "" : "-") + std::to_string(node);
    }
    return text;
}

// ok stays false until the last step, so every early return already reports a failure.
PrototypeResult CheckOne(const std::string& dataDir, int number) {
    PrototypeResult result;
    result.number = number;
    result.file = LevelFile::PathOf(number);
    std::ifstream in(std::filesystem::path(dataDir) / result.file, std::ios::binary);
    if (!in) {
        result.fault = "missing";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<NodeMatrix> matrix = LevelFile::Parse(text.str(), result.fault);
    if (!matrix) {
        return result;
    }
    result.solution = MapSolver::Solve(*matrix);
    if (!result.solution.Winnable()) {
        result.fault = "no walk wins";
        return result;
    }
    // Plays the solver's own answer through the walking rules, so a disagreement between Solve and
    // Play fails the level.
    if (MapSolver::Play(*matrix, result.solution.bestWalk).end != WalkEnd::Won) {
        result.fault = "the best walk does not win when played";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

// Route counts appear only when there are routes, so an unreadable level 3 prints just "  3 proto
// FAIL " followed by its file and fault.
std::string PrototypeResult::Line() const {
    char head[32];
    std::snprintf(head, sizeof head, "%3d %-5s %-4s ", number, "proto", ok ? "ok" : "FAIL");
    const MapSolution& s = solution;
    std::string text = head;
    if (s.Routes() > 0) {
        text += std::to_string(s.Routes()) + (s.Routes() == 1 ? " route: " : " routes: ") +
                std::to_string(s.wins) + " win, " + std::to_string(s.fightLosses) + " fight, " +
                std::to_string(s.trapLosses) + " trap, " + std::to_string(s.stuck) + " stuck";
    }
    if (s.Winnable()) {
        text += "; best army " + std::to_string(s.bestArmy) + " via " + Walk(s.bestWalk);
    }
    if (!fault.empty()) {
        text += (s.Routes() > 0 ? "; " : "") + file + ": " + fault;
    }
    return text;
}

// Level numbers start at 1, so level n is at index n - 1 of the result; a count below 1 gives an
// empty list.
std::vector<PrototypeResult> CheckPrototypeLevels(const std::string& dataDir, int count) {
    std::vector<PrototypeResult> results;
    for (int n = 1; n <= count; ++n) {
        results.push_back(CheckOne(dataDir, n));
    }
    return results;
}

}  // namespace zx::levelcheck
