// The daily part of the app: the reminders' back end for this run, the time manager and the notification
// controller objects, and their state sections.
//
// Settings file members (all optional):
//   "daily":     { "timeSource": address whose "date" response header gives the date (default "": none, the
//                  device clock serves), "timeout": seconds (default 10) }
//   "reminders": { "enabled" (default true), "timerDir": folder of the timer units (default
//                  ZORVEX_TIMER_DIR, else $XDG_CONFIG_HOME/systemd/user), "systemctl": program that tells
//                  the user manager (default "systemctl"; "" writes the units and tells no one) }
// A headless run schedules into a recording fake; a window schedules user systemd timers.
#pragma once

#include "app/RunOptions.h"

namespace zx {

// Once per run, before the first scene.
void SetUpDaily(const RunOptions& options);
// In a scene's builder: the two lasting objects (a later copy destroys itself, the first lives on).
void BuildDailyParts();

}  // namespace zx
