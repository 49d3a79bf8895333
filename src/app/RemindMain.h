// The `--remind` entry point that a reminder's timer runs: shows the notification and exits.
#pragma once

#include "app/RunOptions.h"

namespace zx {

// 0 when the notification service took it; 1, with the reason on stderr, when it did not.
int RunRemind(const RunOptions& options);

}  // namespace zx
