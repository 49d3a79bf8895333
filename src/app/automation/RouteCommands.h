// Script commands of the route mode: `tap-point I` taps route point I of the level being played.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddRouteCommands(CommandSet& commands);

}  // namespace zx
