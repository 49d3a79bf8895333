/*
 * Plays a range of prototype levels from the start screen and prints a result line for each one it
 * gets to play. RunPrototypeAutoplay sets the map's level, clicks through the screens and waits
 * for the outcome, while PlayMap solves the loaded map and taps its way along. The solver answers
 * in node indexes, which RoadBetween turns into the index of a drawn road and RoadScreenPoint into
 * a place to tap. A level that is not won ends the run, since the next one is opened with BtnNext
 * after a win.
 */
#include "app/autoplay/PrototypeAutoplay.h"

#include <algorithm>
#include <cstdio>

#include "app/GameSession.h"
#include "app/automation/PrototypeCommands.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/AutoplayDriver.h"
#include "prototype/DrawLineRender.h"
#include "prototype/GameController.h"
#include "prototype/MapSolver.h"
#include "prototype/PrototypeMap.h"
#include "prototype/PrototypeUnit.h"

namespace zx {
namespace {

constexpr int kBadRangeExitCode = 2;
constexpr double kStartTimeout = 10;
// Shared by three waits: for a level to load, for the unit to be ready and for the result screen.
constexpr double kStepTimeout = 30;
constexpr double kScreenTimeout = 15;

// Flushes each line, as stdout into a pipe or file would otherwise hold the progress back until
// its buffer fills.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The road the map drew between two nodes, either way round; -1 when there is none.
int RoadBetween(const PrototypeMap& map, int a, int b) {
    for (size_t i = 0; i < map.roads.size(); ++i) {
        const DrawLineRender* road = map.roads[i].Get();
        if (!road) {
            continue;
        }
        // A road keeps its ends as positions, not as node indexes, so it is found by comparing
        // them with the places of both nodes, in either order.
        Vector2 pa = map.spawmMap[a]->transform.Position().XY();
        Vector2 pb = map.spawmMap[b]->transform.Position().XY();
        if ((road->startPos == pa && road->endPos == pb) || (road->startPos == pb && road->endPos == pa)) {
            return int(i);
        }
    }
    return -1;
}

// Here isStay counts as busy: PlayMap waits for it to turn true as the sign that a tap moved the
// unit.
bool UnitReady(const Ref<PrototypeUnit>& unit) {
    return unit && !unit->isStay && unit->nextClick && !unit->Resolving();
}

// Walks the best route of the built map; returns why it could not, or "" once every road is tapped.
std::string PlayMap(AutoplayDriver& driver, PrototypeMap& map) {
    MapSolution solution = MapSolver::Solve(map.treeList);
    if (!solution.Winnable()) {
        return "the solver finds no winning walk";
    }
    Ref<PrototypeUnit> unit = map.player;
    // The walk begins with the node the unit stands on, so a walk of 0, 3, 5 taps two roads: 0 to
    // 3, then 3 to 5.
    for (size_t i = 1; i < solution.bestWalk.size(); ++i) {
        int road = RoadBetween(map, solution.bestWalk[i - 1], solution.bestWalk[i]);
        Vector2 screen;
        if (road < 0 || !RoadScreenPoint(road, screen)) {
            return "no road from node " + std::to_string(solution.bestWalk[i - 1]) + " to node " +
                   std::to_string(solution.bestWalk[i]);
        }
        if (!driver.WaitUntil([&] { return UnitReady(unit); }, kStepTimeout)) {
            return "the unit never got ready to move";
        }
        // The road is ready once the unit has stood on it for a frame.
        driver.Frames(2);
        driver.Tap(screen);
        // A unit that is gone by now also passes as moved.
        if (!driver.WaitUntil([&] { return !unit || unit->isStay; }, 1)) {
            return "the tap on road " + std::to_string(road) + " did not move the unit";
        }
    }
    return {};
}

}  // namespace

int RunPrototypeAutoplay(GameSession& session, const std::string& text) {
    std::optional<AutoplayRange> range = ParseAutoplayRange(text);
    // An end of 0 stands for the last level. A range that did not parse gives 0 here and is turned
    // away by the test below.
    int last = range ? (range->to == 0 ? GameController::MAXLEVEL : range->to) : 0;
    if (!range || last > GameController::MAXLEVEL) {
        std::fprintf(stderr, "--autoplay: the prototype has levels 1-%d\n", GameController::MAXLEVEL);
        return kBadRangeExitCode;
    }
    AutoplayDriver driver(session);
    if (session.Options().log.empty()) {
        driver.Quiet();
    }
    if (!driver.WaitUntil([] { return GameController::Ins && GameController::Ins->Screen() == "start"; },
                          kStartTimeout)) {
        std::fprintf(stderr, "autoplay: the prototype's start screen never showed\n");
        return 1;
    }
    Ref<PrototypeMap> map(PrototypeMap::Ins);
    Ref<GameController> gc(GameController::Ins);
    // As the level selector would, with the first level unlocked if the player has not reached it.
    map->curLevel = range->from;
    // Raises the saved progress but never lowers it: starting at 4, a saved 2 becomes 4 and a
    // saved 9 stays.
    map->saveLevelData = std::max(map->saveLevelData, range->from);

    Say("Zorvex prototype autoplay: levels " + std::to_string(range->from) + " to " + std::to_string(last));
    Say("");
    Say("  level  result   army    time");
    int won = 0;
    // A failed click skips the loop, so no level counts as won and the exit code is 1.
    bool pressed = driver.Click("BtnNewGame");
    for (int number = range->from; number <= last && pressed && map && gc; ++number) {
        // Waiting for playedLevel to match keeps the bot from acting on the previous level's map
        // after BtnNext.
        if (!driver.WaitUntil([&] { return map && map->playedLevel == number && map->player; },
                              kStepTimeout)) {
            Say("  level " + std::to_string(number) + " never loaded");
            break;
        }
        // The roads make their colliders in their first frame.
        driver.Frames(2);
        double start = driver.Seconds();
        Ref<PrototypeUnit> unit = map->player;
        std::string problem = PlayMap(driver, *map);
        // With a problem already known, the wait for a result screen is skipped and the level
        // counts as lost.
        bool ended = problem.empty() &&
                     driver.WaitUntil([&] { return gc && (gc->Screen() == "win" || gc->Screen() == "lose"); },
                                      kStepTimeout);
        if (problem.empty() && !ended) {
            problem = "no result screen came";
        }
        bool levelWon = ended && gc && gc->Screen() == "win";
        // snprintf cuts a long problem text to fit and still ends the line properly.
        char line[160];
        std::snprintf(line, sizeof line, "  %5d  %-6s  %5d  %5.1f s%s%s", number, levelWon ? "won" : "lost",
                      unit ? unit->currSoldier : 0, driver.Seconds() - start, problem.empty() ? "" : "   ",
                      problem.c_str());
        Say(line);
        if (!levelWon) {
            break;
        }
        ++won;
        // After the last level there is nothing to go on to, so BtnNext is left alone.
        if (number < last) {
            pressed = driver.WaitUntil([&] { return driver.Shown("BtnNext"); }, kScreenTimeout) &&
                      driver.Click("BtnNext");
        }
    }
    // Both ends count: levels 3 to 7 make 5. Stopping early leaves `won` below this, which gives
    // exit code 1.
    int count = last - range->from + 1;
    Say("");
    Say("Won " + std::to_string(won) + " of " + std::to_string(count) + " prototype levels." +
        (map ? " Level reached: " + std::to_string(map->saveLevelData) + "." : ""));
    return won == count ? 0 : 1;
}

}  // namespace zx
