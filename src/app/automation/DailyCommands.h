// Script commands of the daily records: `daily starter` sets up the starter offer, which nothing in the game
// does by itself.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddDailyCommands(CommandSet& commands);

}  // namespace zx
