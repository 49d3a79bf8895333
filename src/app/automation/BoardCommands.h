// Script commands for board levels: press, drag onto and release board buttons through the real pointer path.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

// press-button I, enter-button I (entry I of the board's buttons) and release.
void AddBoardCommands(CommandSet& commands);

}  // namespace zx
