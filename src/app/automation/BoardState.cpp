/*
 * Collects what the board shows into one JSON object. The view, found through BoardView::Ins,
 * gives the labels, bar and animations; while a level is playing, BoardButtonGroup::Ins adds the
 * armies, path and button faces. RegisterBoardState hands BoardStateJson to StateDump, and each
 * call builds the object afresh from these shared instances. Parts missing from the view turn into
 * null, zero or empty text, so a view without them can still be dumped.
 */
#include "app/automation/BoardState.h"

#include <algorithm>

#include "app/automation/CanvasRect.h"
#include "app/automation/StateDump.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardTrail.h"
#include "game/board/BoardView.h"
#include "ui/UIController.h"

namespace zx {

namespace {

// Name of the animation on track 0, or null when there is no skeleton or no current entry on that
// track.
nlohmann::json Playing(const Ref<SkeletonAnimation>& view) {
    auto entry = view ? view->Current(0) : nullptr;
    return entry ? nlohmann::json(entry->animation) : nlohmann::json();
}

nlohmann::json CanvasPoint(Vector2 point) {
    return {point.x, point.y};
}

// Where the boss's feet are on the screen, in canvas units.
nlohmann::json BossOnCanvas(const Ref<SkeletonAnimation>& boss) {
    if (!boss) {
        return nullptr;
    }
    Vector2 screen = Engine::Get().MainCamera().WorldToScreenPoint(boss->transform().Position());
    return CanvasPoint(EventSystem::ScreenToCanvas(screen));
}

}  // namespace

nlohmann::json BoardStateJson() {
    BoardView* view = BoardView::Ins;
    if (!view) {
        return nullptr;
    }
    // Each inner pair starts with a string, which is what makes the JSON library build an object
    // here rather than an array.
    nlohmann::json state{
        {"shown", static_cast<bool>(view->lvPlaying)},
        {"heroScale", view->user ? view->user->transform().localScale.x : 0.0f},
        {"txtArmyUser", view->txtArmyUser ? view->txtArmyUser->text : ""},
        {"txtArmyBoss", view->txtArmyBoss ? view->txtArmyBoss->text : ""},
        {"fill", view->progressUser ? view->progressUser->fillAmount : 0.0f},
        {"bossAnimation", Playing(view->boss)},
        {"heroAnimation", Playing(view->user)},
        {"bossOnCanvas", BossOnCanvas(view->boss)},
        {"bossLabelAt", view->txtArmyBoss
                            ? CanvasPoint(view->txtArmyBoss->gameObject->transform.localPosition.XY())
                            : nlohmann::json()},
        {"markBossX", view->markBoss ? nlohmann::json(view->markBoss->gameObject->transform.localPosition.x)
                                     : nlohmann::json()},
    };
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    // Without a playing level the keys below are left out altogether, not set to null. The
    // GetComponent call on lvPlaying further down relies on this check.
    if (!group || !view->lvPlaying) {
        return state;
    }
    nlohmann::json path = nlohmann::json::array();
    for (const Ref<BoardButton>& button : group->lstBtnCharChoose) {
        // An empty entry becomes -1, so the path keeps its length.
        path.push_back(button ? group->IndexOf(*button) : -1);
    }
    state["armyUser"] = group->armyUser;
    state["armyBoss"] = group->armyBoss;
    state["totalCanTake"] = group->totalCanTake;
    state["buttons"] = group->buttons.size();
    state["path"] = path;
    state["isChecking"] = group->isChecking;
    state["isComplete"] = group->isComplete;
    const auto* trail = view->lvPlaying->GetComponent<BoardTrail>();
    state["trailBars"] = trail ? trail->Bars().size() : 0;
    nlohmann::json faces = nlohmann::json::array();
    for (const Ref<BoardButton>& button : group->buttons) {
        const Image* face = button ? button->imgBtn.Get() : nullptr;
        // One entry per button, so positions match group->buttons; a button with no image or a
        // fully transparent one gives null.
        faces.push_back(face && face->color.a > 0 ? nlohmann::json(face->sprite) : nlohmann::json());
    }
    state["faces"] = faces;
    // Starts inside out so that the first face sets all four sides. Faces [10, 20, 110, 120] and
    // [130, 20, 230, 120] give [10, 20, 230, 120]; with no face the starting values stay.
    // Transparent faces count here, unlike above.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const Ref<BoardButton>& button : group->buttons) {
        if (const Image* face = button ? button->imgBtn.Get() : nullptr) {
            nlohmann::json r = CanvasRectOf(*face);
            left = std::min(left, r[0].get<float>());
            bottom = std::min(bottom, r[1].get<float>());
            right = std::max(right, r[2].get<float>());
            top = std::max(top, r[3].get<float>());
        }
    }
    state["buttonsRect"] = {left, bottom, right, top};
    GameObject* skip = UIController::Ins ? UIController::Ins->btnSkip.Get() : nullptr;
    const Graphic* skipFace = skip ? skip->GetComponent<Graphic>() : nullptr;
    state["skipRect"] = skipFace ? CanvasRectOf(*skipFace) : nlohmann::json();
    return state;
}

void RegisterBoardState() {
    StateDump::Register("board", BoardStateJson);
}

}  // namespace zx
