// The generic pointer commands: a finger put down at a world point and moved to another, through the real
// input path, for every mode (the lift is `release`).
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddPointerCommands(CommandSet& commands);

}  // namespace zx
