/*
 * Carries out two command-line jobs and returns their exit codes: posting one desktop
 * notification, and removing the timers in the folder the settings name, or in the default folder
 * when they name none.
 */
#include "app/RemindMain.h"

#include <cstdio>

#include "platform/device/DeviceSettings.h"
#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/UserTimers.h"
#include "services/daily/AlarmManager.h"

namespace zx {

int RunRemind(const RunOptions& options) {
    const std::string title = options.remindTitle.empty() ? AlarmManager::Title : options.remindTitle;
    std::string error;
    if (!DesktopNotifier::Post(AlarmManager::Title, title, options.remindMessage, &error)) {
        std::fprintf(stderr, "zorvex --remind: the reminder was not shown: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RunRemoveReminders() {
    const nlohmann::json reminders = DeviceSettings::Section(DeviceSettings::Load(), "reminders");
    std::string folder = DeviceSettings::GetText(reminders, "timerDir", "");
    if (folder.empty()) {
        folder = UserTimers::DefaultFolder();
    }
    // With the manager out of reach the command name is passed empty; otherwise it comes from the
    // settings and defaults to systemctl.
    const bool tellManager = UserTimers::ManagerReachable();
    UserTimers timers(
        folder, "", tellManager ? DeviceSettings::GetText(reminders, "systemctl", "systemctl") : "", nullptr);
    // Counted first, since the removal that follows is what the number reports.
    const size_t count = timers.Installed().size();
    timers.RemoveAll();
    timers.Apply();
    std::printf("removed %zu reminder timers from %s\n", count, folder.c_str());
    return 0;
}

}  // namespace zx
