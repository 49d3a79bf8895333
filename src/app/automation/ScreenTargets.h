// Where a player would touch to reach a named screen button, a route point or a board button, in viewport
// pixels; shared
// by the script commands and the browser page's test hooks so both press exactly what a player would.
#pragma once

#include <optional>
#include <string>

#include "core/Math.h"

namespace zx {

// The centre of the active button named `name`; nothing when no such button is on screen.
std::optional<Vector2> ButtonScreenPoint(const std::string& name);
// The centre of route point `index`'s touch area (its position without one); nothing without that point.
std::optional<Vector2> RoutePointScreenPoint(int index);
// The centre of board button `index` (in the board's button order); nothing without that button.
std::optional<Vector2> BoardButtonScreenPoint(int index);

}  // namespace zx
