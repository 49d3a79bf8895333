/*
 * Rebuilds the reminder schedule: RegisterAlarm clears everything, then registers one reminder per
 * day, each with a message picked at random from four framed texts. Both steps share a batch, so
 * the store is written once, with the new set in place.
 */
#include "services/daily/AlarmManager.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "services/daily/Alarm.h"
#include "services/daily/NotificationController.h"

namespace zx {
namespace {

constexpr const char* kStar = "\u2B50";
constexpr const char* kAlarmClock = "\u23F0";

}  // namespace

void AlarmManager::RegisterAlarm() {
    Alarm::Batch batch;
    AllUnRegister();
    RegisterDailyAlarm();
}

void AlarmManager::AllUnRegister() {
    // Holds the write back until the records below are deleted too.
    Alarm::Batch batch;
    Alarm::AllUnregister();
    for (int i = 0; i < DailyCount; ++i) {
        Prefs::DeleteKey(std::string(Alarm::PREFIX) + DailyKey + std::to_string(i));
    }
}

void AlarmManager::RegisterDailyAlarm() {
    NotificationController* controller = NotificationController::Ins;
    RegisterDailyAlarm(controller ? controller->lstNoti : std::vector<std::string>{});
}

std::vector<std::string> AlarmManager::FramedMessages(const std::vector<std::string>& texts) {
    const char* signs[] = {kStar, kAlarmClock, kAlarmClock, kStar};
    std::vector<std::string> messages;
    for (size_t i = 0; i < 4 && i < texts.size(); ++i) {
        messages.push_back(std::string(signs[i]) + " " + texts[i] + " " + signs[i]);
    }
    return messages;
}

void AlarmManager::RegisterDailyAlarm(const std::vector<std::string>& texts) {
    const std::vector<std::string> messages = FramedMessages(texts);
    // RegisterAlarm has already cancelled the old set by now, so too few texts leave no reminders
    // at all.
    if (messages.size() < 4) {
        Log::Info("reminders: fewer than four message texts; no reminder is scheduled");
        return;
    }
    Alarm::Batch batch;
    for (int i = 0; i < DailyCount; ++i) {
        const std::string& message = messages[static_cast<size_t>(Random::Range(0, 4))];
        // From 19:00 on, day 0 is no longer ahead and Register skips it, leaving 30 of the 31.
        Alarm::Register(DailyKey + std::to_string(i), Title, message, GetFireTickAfterDays(i), false);
    }
}

DateTime AlarmManager::GetFireTickAfterDays(int days) {
    const DateTime day = Clock::Now().AddDays(days);
    // Only the date is taken from now: asked at 08:15 on 10 March, 1 day gives 11 March 19:00.
    return DateTime(day.Year(), day.Month(), day.Day(), FireHour, 0, 0, 0, DateTimeKind::Local);
}

}  // namespace zx
