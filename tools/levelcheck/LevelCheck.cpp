/*
 * Proves levels by solving them: Check picks a level's file from its number, loads it, runs the
 * solver and returns a LevelResult with either ok set or a fault text. The constructor sets the
 * data root and lists the numbered files of both folders, and LevelCount and StrayFiles work from
 * those lists alone. GameManager::IsBoardLevel decides which folder a number belongs to.
 * LosingShare and Line read the finished result, where the route, board and zone parts are
 * optional and tested before use.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "ZoneCheck.h"
#include "core/DataPath.h"
#include "engine/scene/Resources.h"
#include "game/progress/GameManager.h"

namespace zx::levelcheck {
namespace {

namespace fs = std::filesystem;

// How close a hint marker must stand to a point to count as standing on it.
constexpr float kOnPoint = 0.01f;

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}

// The separator goes before each item but the first, which is told by the text still being empty.
std::string Join(const std::vector<int>& items, const char* separator) {
    std::string text;
    for (int item : items) {
        text += (text.empty() ? "" : separator) + std::to_string(item);
    }
    return text;
}

// The numbers of the files in `folder` named prefix + N + ".json".
std::vector<int> Numbers(const fs::path& folder, const std::string& prefix) {
    std::vector<int> numbers;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".json")) {
            continue;
        }
        std::string_view digits(name);
        // The 5 is the length of ".json". For Level12.json with the prefix Level, 12 - 5 - 5
        // leaves 2 characters, "12".
        digits = digits.substr(prefix.size(), digits.size() - prefix.size() - 5);
        int number = 0;
        auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // from_chars stops at the first character that is no digit, so `end` must reach the end of
        // the text; Level12b.json is passed over this way. Zero, negative numbers and those too
        // large for an int are dropped as well.
        if (fault == std::errc() && end == digits.data() + digits.size() && number > 0) {
            numbers.push_back(number);
        }
    }
    // Directory order is unspecified; sorting keeps the list of stray files in a stable order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string RouteLine(const RouteSolution& s) {
    std::string text = std::to_string(s.Routes()) + (s.Routes() == 1 ? " route: " : " routes: ") +
                       std::to_string(s.wins) + " win, " + std::to_string(s.fightLosses) + " fight, " +
                       std::to_string(s.trapLosses) + " trap, " + std::to_string(s.stuck) + " stuck";
    if (s.Winnable()) {
        text += "; best army " + std::to_string(s.bestArmy) + " via " + Join(s.bestRoute, "-");
    }
    return text;
}

std::string BoardLine(const BoardData& level, const BoardSolution& s) {
    std::string text = std::to_string(s.Paths()) + " paths: " + std::to_string(s.wins) + " win, " +
                       std::to_string(s.losses) + " lose; boss " + std::to_string(level.armyBoss);
    if (!s.bestPath.empty()) {
        text += ", best army " + std::to_string(s.bestArmy) + " (" + std::to_string(s.bestPath.size()) +
                " buttons)";
    }
    if (!s.carelessPath.empty()) {
        text += ", careless " + std::to_string(s.carelessArmy);
    }
    return text;
}

}  // namespace

// The first solved part with at least one outcome decides, which also keeps the divisor above
// zero. With none the share is 0, the same as for a level that cannot be lost, so read it together
// with ok and fault.
double LevelResult::LosingShare() const {
    if (route && route->Routes() > 0) {
        return double(route->Losses()) / double(route->Routes());
    }
    if (board && board->Paths() > 0) {
        return double(board->losses) / double(board->Paths());
    }
    if (zone && !zone->runs.empty()) {
        return double(zone->Losses()) / double(zone->runs.size());
    }
    return 0;
}

std::string LevelResult::Line() const {
    char head[32];
    std::snprintf(head, sizeof head, "%3d %-5s %-4s ", number, mode.c_str(), ok ? "ok" : "FAIL");
    std::string text = head;
    if (route) {
        text += RouteLine(*route) + " (" + Percent(LosingShare()) + " lose)";
    } else if (board && boardLevel) {
        text += BoardLine(*boardLevel, *board) + " (" + Percent(LosingShare()) + " lose)";
    } else if (zone && zoneLevel) {
        text += ZoneLine(*zone, *zoneLevel) + " (" + Percent(LosingShare()) + " lose)";
    }
    if (!fault.empty()) {
        // A result can carry both a solution and a fault, such as a map whose routes all lose; the
        // separator is needed only in that case.
        text += (route || board || zone ? "; " : "") + file + ": " + fault;
    }
    return text;
}

LevelCheck::LevelCheck(std::string dataDir) : dataDir_(std::move(dataDir)) {
    // Uses the member, as the parameter has been moved from. The root has to be set before the
    // first Check, which names its files relative to it.
    SetDataRoot(dataDir_);
    mapNumbers_ = Numbers(fs::path(dataDir_) / "Map", "Level");
    // Board files are named by the bare number, as in 12.json, hence the empty prefix.
    boardNumbers_ = Numbers(fs::path(dataDir_) / "Mode3", "");
}

// Returns the highest number found in the folder its mode calls for. A stray file counts as 0 and
// cannot lengthen the campaign. Gaps do not show here: files 1, 2 and 5 give 5, and checking 3
// then reports a missing file.
int LevelCheck::LevelCount() const {
    int last = 0;
    for (int n : mapNumbers_) {
        last = std::max(last, GameManager::IsBoardLevel(n) ? 0 : n);
    }
    for (int n : boardNumbers_) {
        last = std::max(last, GameManager::IsBoardLevel(n) ? n : 0);
    }
    return last;
}

// Lists the files whose number belongs to the other mode. Check picks the folder by number and so
// would not open them.
std::vector<std::string> LevelCheck::StrayFiles() const {
    std::vector<std::string> stray;
    for (int n : mapNumbers_) {
        if (GameManager::IsBoardLevel(n)) {
            stray.push_back("Map/Level" + std::to_string(n) + ".json");
        }
    }
    for (int n : boardNumbers_) {
        if (!GameManager::IsBoardLevel(n)) {
            stray.push_back("Mode3/" + std::to_string(n) + ".json");
        }
    }
    return stray;
}

LevelResult LevelCheck::Check(int level) const {
    LevelResult result;
    result.number = level;
    if (GameManager::IsBoardLevel(level)) {
        result.mode = "board";
        result.file = "Mode3/" + std::to_string(level) + ".json";
        CheckBoard(result);
    } else {
        // Only a starting value: CheckRoute replaces it when the file names another mode.
        result.mode = "route";
        result.file = "Map/Level" + std::to_string(level) + ".json";
        CheckRoute(result);
    }
    return result;
}

void LevelCheck::CheckRoute(LevelResult& result) const {
    // Cuts the 5 characters of ".json", so Map/Level7.json becomes Map/Level7, the form passed to
    // the loaders.
    std::string path = result.file.substr(0, result.file.size() - 5);
    std::optional<nlohmann::json> document = Resources::LoadJson(path);
    if (!document) {
        result.fault = "missing or not JSON";
        return;
    }
    // A file without a mode counts as a route map. On a document that is no object, find gives the
    // end iterator and the is_object test fails, so the loader below gets to judge it.
    if (auto mode = document->find("mode");
        document->is_object() && mode != document->end() && *mode != "route") {
        result.mode = mode->is_string() ? mode->get<std::string>() : "?";
        if (result.mode == "zone") {
            CheckZone(result, path, *document);
            return;
        }
        result.fault = "not a route map; this tool proves route maps only";
        return;
    }
    // The game's own loader decides what loads; it logs the fault of a file it refuses.
    if (!RouteLevelFile::Load(path, *document)) {
        result.fault = "refused by the level loader";
        return;
    }
    // Reached only for a file the game accepts; Load answers yes or no here, and Parse yields the
    // data to solve.
    result.routeLevel = RouteLevelFile::Parse(*document, "data/" + result.file);
    result.route = RouteSolver::Solve(*result.routeLevel);
    const RouteSolution& solution = *result.route;
    // The order of these tests matters. A search cut off by the limit cannot show that no route
    // wins, so that comes first. Hints are looked up only for a winnable level, and a missing or
    // empty hint route is caught before Play follows it.
    if (!solution.complete) {
        result.fault = "more than " + std::to_string(RouteSolver::kMaxRoutes) + " routes, too many to prove";
    } else if (!solution.Winnable()) {
        result.fault = "no route wins";
    } else if (std::optional<std::vector<int>> hints = HintRoute(*result.routeLevel); !hints) {
        result.fault = "a hint marker stands on no point";
    } else if (hints->empty()) {
        result.fault = "no hint markers";
    } else if (RouteSolver::Play(*result.routeLevel, *hints).end != RouteEnd::Won) {
        result.fault = "the hint markers do not trace a winning route";
    } else {
        result.ok = true;
    }
}

void LevelCheck::CheckBoard(LevelResult& result) const {
    std::string path = result.file.substr(0, result.file.size() - 5);
    std::optional<nlohmann::json> document = Resources::LoadJson(path);
    if (!document) {
        result.fault = "missing or not JSON";
        return;
    }
    if (!BoardFile::Load(path, *document)) {
        result.fault = "refused by the board loader";
        return;
    }
    result.boardLevel = BoardFile::Parse(*document, "data/" + result.file, false);
    result.board = BoardSolver::Solve(*result.boardLevel);
    // The limit is tested before winnability, since a winning path might lie among those not
    // counted.
    if (!result.board->complete) {
        result.fault = "more than " + std::to_string(BoardSolver::kMaxPaths) + " paths, too many to prove";
    } else if (!result.board->Winnable()) {
        result.fault = "no path beats the boss";
    } else {
        result.ok = true;
    }
}

// Turns the hint markers into point indices, in marker order. No value means a marker stands on no
// point, while an empty route means there are no markers; CheckRoute reports the two as different
// faults.
std::optional<std::vector<int>> HintRoute(const RouteLevelData& level) {
    std::vector<int> route;
    for (Vector2 hint : level.hints) {
        auto on = std::find_if(level.points.begin(), level.points.end(), [hint](const RoutePointData& p) {
            // Each axis is compared on its own, so a marker 0.009 off on both still matches. If
            // several points are that close, the first in the list is taken.
            return std::fabs(p.pos.x - hint.x) < kOnPoint && std::fabs(p.pos.y - hint.y) < kOnPoint;
        });
        if (on == level.points.end()) {
            return std::nullopt;
        }
        // The distance from the start of the list is the point's index, which is what
        // RouteSolver::Play is given.
        route.push_back(int(on - level.points.begin()));
    }
    return route;
}

}  // namespace zx::levelcheck
