// The `--remind` entry point that a reminder's timer runs: shows the notification and exits; and
// `--remove-reminders`, which takes every reminder timer away before the game is uninstalled.
#pragma once

#include "app/RunOptions.h"

namespace zx {

// 0 when the notification service took it; 1, with the reason on stderr, when it did not.
int RunRemind(const RunOptions& options);
// Stops and deletes the timers of the reminder folder the settings name; prints how many went. Always 0:
// a folder with nothing in it is what is wanted.
int RunRemoveReminders();

}  // namespace zx
