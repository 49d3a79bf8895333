/*
 * Lists the buttons that can be pressed now, each with its scene path and the rectangle a press
 * would land on. Collect walks the scene from every root and asks FaceRect for the area of each
 * usable button. It judges by active, enabled and interactable flags alone, so a button covered by
 * another screen is still listed.
 */
#include "app/automation/TouchState.h"

#include <algorithm>
#include <string>

#include "app/automation/CanvasRect.h"
#include "app/automation/StateDump.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace zx {
namespace {

bool Touchable(const Graphic* face) {
    return face && face->enabled() && face->raycastTarget;
}

// The faces a press on `object` lands on: its own, or else those of its children that no button of their
// own takes, gathered into one rectangle. Null when it has none.
nlohmann::json FaceRect(const GameObject& object) {
    const Graphic* own = object.GetComponent<Graphic>();
    if (Touchable(own)) {
        return CanvasRectOf(*own);
    }
    nlohmann::json rect;
    for (const auto& child : object.Children()) {
        // A child with its own Button is skipped with all below it, even if that button is
        // disabled.
        if (!child->ActiveInHierarchy() || child->GetComponent<Button>()) {
            continue;
        }
        nlohmann::json part = FaceRect(*child);
        if (part.is_null()) {
            continue;
        }
        if (rect.is_null()) {
            rect = part;
            continue;
        }
        // The first two numbers take the minimum and the last two the maximum: [10,10,50,30] and
        // [40,5,90,20] give [10,5,90,30].
        rect = {std::min(rect[0].get<float>(), part[0].get<float>()),
                std::min(rect[1].get<float>(), part[1].get<float>()),
                std::max(rect[2].get<float>(), part[2].get<float>()),
                std::max(rect[3].get<float>(), part[3].get<float>())};
    }
    return rect;
}

void Collect(const GameObject& object, const std::string& parentPath, nlohmann::json& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    const Button* button = object.GetComponent<Button>();
    if (button && button->enabled() && button->interactable) {
        nlohmann::json rect = FaceRect(object);
        if (!rect.is_null()) {
            out.push_back({{"path", path}, {"rect", rect}});
        }
    }
    for (const auto& child : object.Children()) {
        Collect(*child, path, out);
    }
}

}  // namespace

nlohmann::json TouchTargetsJson() {
    nlohmann::json out = nlohmann::json::array();
    // Gives an empty list, not null, so the "touch" section stays in the dump even without an
    // engine.
    if (!Engine::Exists()) {
        return out;
    }
    for (const auto& root : Engine::Get().Roots()) {
        Collect(*root, "", out);
    }
    return out;
}

void RegisterTouchState() {
    StateDump::Register("touch", TouchTargetsJson);
}

}  // namespace zx
