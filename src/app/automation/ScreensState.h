// The screens' sections of the headless state dump: which screens show, the coin labels, the win, the
// selector.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"

namespace zx {

class LevelSelector;
class UIController;

nlohmann::json ScreensJson(const UIController& ui);
nlohmann::json CoinsJson(const UIController& ui);
nlohmann::json WinJson(const UIController& ui);
nlohmann::json SelectorJson(const LevelSelector& selector);

// Registers the four sections, each null once its object is gone, and the touch targets.
void RegisterScreensState(Ref<UIController> ui, Ref<LevelSelector> selector);

}  // namespace zx
