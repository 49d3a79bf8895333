/*
 * Copies the live route map or board into plain data, has a solver find the best way through, and
 * plays the answer as taps or one drag through the driver. The copies keep the order of the live
 * lists, so an index in a solution names the same entry in the scene. Scene objects are held
 * through Ref and tested again between steps, since the game runs on while the driver waits and
 * can destroy them. The first step that fails ends the play with a problem text and played left
 * false.
 */
#include "app/autoplay/AutoplayLevel.h"

#include <algorithm>

#include "app/autoplay/AutoplayDriver.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/chase/ChaseLevel.h"
#include "game/common/Character.h"
#include "game/route/LevelController.h"
#include "game/route/RoutePoint.h"
#include "game/solver/BoardSolver.h"
#include "game/solver/RouteSolver.h"

namespace zx {
namespace {

// Longest the hero may take to walk a road and finish the encounter there.
constexpr double kStepTimeout = 30;

// Matches by object identity, not by kind or number, as two points may carry equal values.
int IndexOf(const std::vector<Ref<RoutePoint>>& points, const RoutePoint* point) {
    auto found =
        std::find_if(points.begin(), points.end(), [point](const Ref<RoutePoint>& p) { return p == point; });
    return found == points.end() ? -1 : int(found - points.begin());
}

// The map as it stands: kinds and numbers of the live points and their roads.
RouteLevelData ReadRoute(const LevelController& level) {
    RouteLevelData data;
    for (const Ref<RoutePoint>& ref : level.lstPointAll) {
        RoutePointData point;
        if (const RoutePoint* live = ref.Get()) {
            point.kind = live->type;
            point.army = live->armyNumber;
            for (const Ref<RoutePoint>& other : live->lstPointConnect) {
                // A road to a point outside lstPointAll is dropped: it has no index the solver
                // could use.
                if (int index = IndexOf(level.lstPointAll, other.Get()); index >= 0) {
                    point.connect.push_back(index);
                }
            }
        }
        // A destroyed point is pushed too, with default values and no roads. With points A, gone,
        // C, the last stays at index 2, and a 2 in the solution leads back to C.
        data.points.push_back(std::move(point));
    }
    return data;
}

BoardData ReadBoard(const BoardButtonGroup& group) {
    BoardData data;
    data.armyBoss = group.armyBoss;
    for (const Ref<BoardButton>& ref : group.buttons) {
        BoardButtonData button;
        if (const BoardButton* live = ref.Get()) {
            Vector3 at = live->transform().localPosition;
            button.pos = {at.x, at.y};
            button.type = live->type;
            button.isStart = live->isStart;
            button.numArmy = live->numArmy;
        } else {
            // Stands in for a destroyed button, so that the buttons after it keep their indexes.
            button.type = TypeBtn::Decor;
        }
        data.buttons.push_back(button);
    }
    return data;
}

// Aims at the collider's centre when there is one, as that can lie away from the transform's
// position.
Vector2 PointOnScreen(const RoutePoint& point) {
    auto* area = point.gameObject->GetComponent<Collider2D>();
    Vector3 world = area ? Vector3(area->Center()) : point.transform().Position();
    return Engine::Get().MainCamera().WorldToScreenPoint(world);
}

// Writes `screen` only on success; on false the caller's last position stays as it was.
bool ButtonOnScreen(const BoardButton* button, Vector2& screen) {
    const Graphic* graphic = button ? button->imgBtn.Get() : nullptr;
    if (!graphic) {
        return false;
    }
    screen = EventSystem::CanvasToScreen(graphic->CanvasCenter());
    return true;
}

}  // namespace

LevelPlay PlayRouteLevel(AutoplayDriver& driver) {
    LevelPlay play;
    Ref<LevelController> level(LevelController::Ins);
    if (!level) {
        play.problem = "no route level";
        return play;
    }
    RouteLevelData data = ReadRoute(*level);
    RouteSolution solution = RouteSolver::Solve(data);
    if (!solution.Winnable()) {
        play.problem = "the solver finds no winning route";
        return play;
    }
    // The loop taps every index of bestRoute, so the point the hero leaves first is looked up
    // apart from it.
    Ref<RoutePoint> at = level->lstPointAll[size_t(RouteSolver::Start(data))];
    for (int index : solution.bestRoute) {
        if (!level) {
            play.problem = "the level went away";
            return play;
        }
        Ref<RoutePoint> next = level->lstPointAll[size_t(index)];
        // Tests the level and both points on every poll, because they can go away during the wait.
        // If the level is decided before the route is done, the result is no longer Playing and
        // the wait runs out.
        bool ready = driver.WaitUntil(
            [&] {
                return level && level->result == LevelController::Result::Playing && at &&
                       at->HeroFreeToLeave() && next && next->TouchAreaOn();
            },
            kStepTimeout);
        if (!ready) {
            play.problem = "the hero never got ready to leave for point " + std::to_string(index);
            return play;
        }
        driver.Tap(PointOnScreen(*next));
        // The old point still holding the hero right after the tap means the tap started no walk.
        if (at && at->hasUser) {
            play.problem = "the tap on point " + std::to_string(index) + " did not reach it";
            return play;
        }
        at = next;
    }
    play.played = true;
    return play;
}

LevelPlay PlayBoardLevel(AutoplayDriver& driver) {
    LevelPlay play;
    Ref<BoardButtonGroup> group(BoardButtonGroup::Ins);
    if (!group) {
        play.problem = "no board";
        return play;
    }
    BoardSolution solution = BoardSolver::Solve(ReadBoard(*group));
    if (!solution.Winnable()) {
        play.problem = "the solver finds no path that beats the boss";
        return play;
    }
    // Keeps the last button's position after the loop, so the finger lifts where the drag ended.
    Vector2 screen;
    for (size_t i = 0; i < solution.bestPath.size(); ++i) {
        if (!group || !ButtonOnScreen(group->buttons[size_t(solution.bestPath[i])].Get(), screen)) {
            play.problem = "board button " + std::to_string(solution.bestPath[i]) + " is gone";
            return play;
        }
        // A path of 4, 7, 2 becomes Down on 4, Move to 7, Move to 2, then the Up below.
        driver.Pointer(i == 0 ? PointerAction::Kind::Down : PointerAction::Kind::Move, screen);
    }
    driver.Pointer(PointerAction::Kind::Up, screen);
    if (!group || !group->isComplete) {
        play.problem = "the drag did not commit a path";
        return play;
    }
    play.played = true;
    return play;
}

// Outside a board, a chase level is asked before the route level. The answer is 0 when the level
// or its hero does not exist, which a caller can't tell from an army of 0.
int HeroArmy(bool board) {
    if (board) {
        return BoardButtonGroup::Ins ? BoardButtonGroup::Ins->armyUser : 0;
    }
    if (ChaseLevel::Ins) {
        return ChaseLevel::Ins->heroArmy;
    }
    Character* hero = LevelController::Ins ? LevelController::Ins->user.Get() : nullptr;
    return hero ? hero->armyNumber : 0;
}

}  // namespace zx
