/*
 * Turns a button name or an index into the viewport point to press, looking it up afresh in the
 * live scene on each call. Canvas elements go through the event system's canvas conversion, while
 * route points lie in the world and go through the main camera. Whatever cannot be found yields
 * nullopt, which a caller must test before it taps.
 */
#include "app/automation/ScreenTargets.h"

#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/route/LevelController.h"
#include "game/route/RoutePoint.h"

namespace zx {

std::optional<Vector2> ButtonScreenPoint(const std::string& name) {
    for (const auto& root : Engine::Get().Roots()) {
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            if (button->gameObject->name != name) {
                continue;
            }
            // A name match without a Graphic does not end the search; a later button of the same
            // name may still supply the point.
            if (auto* graphic = button->gameObject->GetComponent<Graphic>()) {
                return EventSystem::CanvasToScreen(graphic->CanvasCenter());
            }
        }
    }
    return std::nullopt;
}

std::optional<Vector2> RoutePointScreenPoint(int index) {
    LevelController* level = LevelController::Ins;
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    if (!level || index < 0 || static_cast<size_t>(index) >= level->lstPointAll.size()) {
        return std::nullopt;
    }
    RoutePoint* point = level->lstPointAll[static_cast<size_t>(index)].Get();
    if (!point) {
        return std::nullopt;
    }
    auto* area = point->gameObject->GetComponent<Collider2D>();
    Vector3 world = area ? Vector3(area->Center()) : point->transform().Position();
    return Engine::Get().MainCamera().WorldToScreenPoint(world);
}

std::optional<Vector2> BoardButtonScreenPoint(int index) {
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (!group || index < 0 || static_cast<size_t>(index) >= group->buttons.size()) {
        return std::nullopt;
    }
    BoardButton* button = group->buttons[static_cast<size_t>(index)].Get();
    const Graphic* graphic = button ? button->imgBtn.Get() : nullptr;
    if (!graphic) {
        return std::nullopt;
    }
    return EventSystem::CanvasToScreen(graphic->CanvasCenter());
}

}  // namespace zx
