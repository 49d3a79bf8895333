// The `ad` script command: the simulated player acts on the ad on screen.
#pragma once

#include "app/automation/CommandSet.h"

namespace zx {

// `ad reward|close|finish|skip|fail|click`. On a primary ad: reward (and close), close, or click and leave
// the application; on a secondary ad: the finish result (finished, skipped, failed). With no full-screen
// ad, click taps the banner; otherwise only a log line.
void AddAdsCommands(CommandSet& commands);

}  // namespace zx
