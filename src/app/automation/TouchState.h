// The state dump's "touch" section: every button a player can touch now, with where it sits on the
// screen, so a test can check that no two of them, and no ad banner, cover each other.
#pragma once

#include <nlohmann/json.hpp>

namespace zx {

// Each active button with a face, by its path from its root ("PanelMain/ShowSetting") and its rectangle
// in canvas units.
nlohmann::json TouchTargetsJson();

void RegisterTouchState();

}  // namespace zx
