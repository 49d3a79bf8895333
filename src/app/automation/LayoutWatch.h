// Watches what the player sees, frame by frame, for layout faults: two number badges covering each other,
// a badge over a screen control, a control too small to touch. Started by the `watch-layout` command; its
// findings are the state dump's "layout" section.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddLayoutCommands(CommandSet& commands);

}  // namespace zx
