/*
 * Posts one desktop notification from the run options and turns the outcome into the process exit
 * code, without starting a scene.
 */
#include "app/RemindMain.h"

#include <cstdio>

#include "platform/notify/DesktopNotifier.h"
#include "services/daily/AlarmManager.h"

namespace zx {

int RunRemind(const RunOptions& options) {
    // An empty title option falls back to the alarm's own title.
    const std::string title = options.remindTitle.empty() ? AlarmManager::Title : options.remindTitle;
    std::string error;
    if (!DesktopNotifier::Post(AlarmManager::Title, title, options.remindMessage, &error)) {
        std::fprintf(stderr, "zorvex --remind: the reminder was not shown: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace zx
