/*
 * Chooses how this run delivers reminders and builds the objects that use the clock and the
 * reminder texts. SetUpDaily installs one back end: a recorder when headless, none in a browser,
 * and otherwise desktop timers that start this same program again. BuildDailyParts then makes the
 * two scene objects and fills them from the settings. Both ask for the settings on their own, so
 * neither hands anything to the other.
 */
#include "app/DailyScene.h"

#include <unistd.h>

#include <array>

#include "app/automation/DailyState.h"
#include "core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/device/DeviceSettings.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/RecordingNotifications.h"
#include "services/daily/Alarm.h"
#include "services/daily/AlarmManager.h"
#include "services/daily/NotificationController.h"
#include "services/daily/TimeManager.h"

namespace zx {
namespace {

using DeviceSettings::GetBool;
using DeviceSettings::GetNumber;
using DeviceSettings::GetText;
using DeviceSettings::Section;

constexpr double kDefaultTimeout = 10;
#ifdef __EMSCRIPTEN__
// Tested with an ordinary if, so the desktop branch still has to compile in a browser build.
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// The game's own binary, which the timers run with --remind.
std::string ProgramPath() {
    std::array<char, 4096> path{};
    // readlink adds no terminating zero and returns the length, or -1 on failure, so the string is
    // built from that length. On failure the bare program name is used.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string("zorvex");
}

std::unique_ptr<LocalNotifications> DesktopBackEnd(const nlohmann::json& reminders) {
    std::string folder = GetText(reminders, "timerDir", "");
    // An empty timerDir means the same as a missing one.
    if (folder.empty()) {
        folder = UserTimers::DefaultFolder();
    }
    // Only a note in the log: the back end is built all the same.
    if (!DesktopNotifier::SessionBusReachable()) {
        Log::Info("reminders: no session bus; a reminder cannot be shown");
    }
    UserTimers timers(folder, ProgramPath(), GetText(reminders, "systemctl", "systemctl"), nullptr);
    // The timers object is moved into the back end, so it must not be used after this. The
    // callback captures nothing and reads AlarmManager::Title when a reminder is posted.
    return std::make_unique<DesktopNotifications>(std::move(timers), UserTimers::ManagerReachable(),
                                                  [](const std::string& title, const std::string& message) {
                                                      return DesktopNotifier::Post(AlarmManager::Title, title,
                                                                                   message);
                                                  });
}

}  // namespace

void SetUpDaily(const RunOptions& options) {
    // A copy, not a reference: the loaded settings are a temporary that is gone after this
    // statement.
    const nlohmann::json reminders = Section(DeviceSettings::Load(), "reminders");
    if (options.headless) {
        LocalNotifications::Install(std::make_unique<RecordingNotifications>());
    } else if (kInBrowser) {
        // A page can show nothing once it is closed and has no desktop services to ask: its reminders are
        // dropped without a word.
        LocalNotifications::Install(nullptr);
    } else {
        LocalNotifications::Install(DesktopBackEnd(reminders));
    }
    // Comes after the install in each branch, so the reset meets this run's back end and not an
    // earlier one.
    Alarm::Reset();
    RegisterDailyState();
}

void BuildDailyParts() {
    const nlohmann::json settings = DeviceSettings::Load();
    const nlohmann::json daily = Section(settings, "daily");
    auto* time = NewObject("TimeManager")->AddComponent<TimeManager>();
    time->timeSource = GetText(daily, "timeSource", "");
    time->timeout = GetNumber(daily, "timeout", kDefaultTimeout);
    auto* notifications = NewObject("NotificationController")->AddComponent<NotificationController>();
    notifications->lstNoti = {"Your army is waiting for you!", "Today's battle is ready. Come and win it!",
                              "The boss is back. Time to beat him!", "New levels are waiting for your hero!"};
    // The switch is under "reminders", not under "daily" like the time settings above.
    notifications->isRemindersOn = GetBool(Section(settings, "reminders"), "enabled", true);
}

}  // namespace zx
