/*
 * Builds two JSON sections: the daily values kept in Prefs together with the time manager's date
 * and starter offer, and the scheduled local notifications. RegisterDailyState hands both builders
 * to StateDump. Each reads shared state at the time of the call: Prefs,
 * TimeManager::sharedInstance, and LocalNotifications, whose concrete class decides what can be
 * listed. StoredValues serves both, filtering Prefs by a key prefix.
 */
#include "app/automation/DailyState.h"

#include <map>

#include "app/automation/StateDump.h"
#include "core/DateText.h"
#include "core/Prefs.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/RecordingNotifications.h"
#include "services/daily/Alarm.h"
#include "services/daily/TimeManager.h"

namespace zx {
namespace {

// Each key is reported even when not stored. The spelling has to match the key in Prefs exactly,
// odd ones included, or the value shows as null.
constexpr const char* kDailyKeys[] = {
    "MaxLevel",          "MonthDailyPuzzle",  "DayDailyPuzzle",  "YearDailyPuzzle",
    "DayMapDaily",       "DailyPuzzlePassed", "ItemDaily1",      "ItemDaily2",
    "ItemDaily3",        "ItemDaily4",        "MapDailyPlaying", "CellDailyPlaying",
    "DailyButerCollect", "StartStarter",      "EndStarter",      "StarterPassed"};

const char* FetchName(TimeManager::FetchState state) {
    switch (state) {
        case TimeManager::FetchState::Waiting:
            return "waiting";
        case TimeManager::FetchState::Answered:
            return "answered";
        case TimeManager::FetchState::Failed:
            return "failed";
    }
    // Covers a value outside the three names, which the switch lets through.
    return "waiting";
}

nlohmann::json StoredValues(const std::string& prefix) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& entry : Prefs::All()) {
        if (entry.first.starts_with(prefix)) {
            // The visit keeps each value's own type, so a number 3 stays a number and a text "3"
            // stays text.
            std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
        }
    }
    return values;
}

// Points into the notification service's own map, without a copy, so use it at once and don't keep
// it. Null for any other kind of service, which the caller reports as an empty list.
const std::map<int, LocalNotification>* Scheduled() {
    if (auto* fake = dynamic_cast<RecordingNotifications*>(&LocalNotifications::Get())) {
        return &fake->scheduled;
    }
    if (auto* desktop = dynamic_cast<DesktopNotifications*>(&LocalNotifications::Get())) {
        return &desktop->Scheduled();
    }
    return nullptr;
}

}  // namespace

nlohmann::json DailyStateJson() {
    nlohmann::json state = nlohmann::json::object();
    nlohmann::json keys = nlohmann::json::object();
    const nlohmann::json stored = StoredValues("");
    for (const char* key : kDailyKeys) {
        keys[key] = stored.contains(key) ? stored[key] : nlohmann::json();
    }
    state["keys"] = keys;
    const TimeManager* time = TimeManager::sharedInstance;
    // With no time manager the section holds just the stored keys.
    if (!time) {
        return state;
    }
    state["fetch"] = FetchName(time->fetchState);
    state["timeData"] = time->_timeData;
    state["currentDate"] = time->_currentDate;
    state["currentTime"] = time->_currentTime;
    state["day"] = time->day;
    state["month"] = time->month;
    state["year"] = time->year;
    state["currentDateNow"] = time->getCurrentDateNow();
    state["starter"] = {{"isStartStarter", time->isStartStarter},
                        {"timeRemainStarter", TimeManager::FormatCountdown(time->timeRemainStarter)},
                        {"passed", time->CheckPassedStarter()}};
    return state;
}

nlohmann::json RemindersStateJson() {
    nlohmann::json state = nlohmann::json::object();
    nlohmann::json scheduled = nlohmann::json::array();
    if (const auto* notifications = Scheduled()) {
        // The map is ordered by id, so the dump lists ids in rising order.
        for (const auto& [id, notification] : *notifications) {
            scheduled.push_back({{"id", id},
                                 {"at", DateText::FormatRoundTrip(notification.at.ToLocalTime())},
                                 {"title", notification.title},
                                 {"message", notification.message}});
        }
    }
    state["scheduled"] = scheduled;
    state["registry"] = Alarm::AlarmCount();
    state["keys"] = StoredValues(Alarm::PREFIX);
    // Call counts come only from the recording service; with another one the "calls" key is
    // absent, not zero.
    if (auto* fake = dynamic_cast<RecordingNotifications*>(&LocalNotifications::Get())) {
        state["calls"] = {{"schedule", fake->CountCalls("schedule")},
                          {"cancel", fake->CountCalls("cancel")},
                          {"clear", fake->CountCalls("clear")},
                          {"flush", fake->CountCalls("flush")}};
    }
    return state;
}

void RegisterDailyState() {
    StateDump::Register("daily", DailyStateJson);
    StateDump::Register("reminders", RemindersStateJson);
}

}  // namespace zx
