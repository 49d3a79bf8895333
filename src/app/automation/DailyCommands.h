// Script commands of the daily records: `daily starter` sets up the starter offer, which nothing in the game
// does by itself; `daily wait-fetch` waits in real time until the time fetch has answered or failed.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

void AddDailyCommands(CommandSet& commands);

}  // namespace zx
