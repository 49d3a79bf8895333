// Script commands of the prototype: `tap-road I` taps road I of the map, in the order the map drew them.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddPrototypeCommands(CommandSet& commands);
// Where a player taps road I on screen; false when the map has no such road.
bool RoadScreenPoint(int index, Vector2& screen);

}  // namespace zx
