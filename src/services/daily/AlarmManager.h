// The daily schedule: at each launch every reminder cancelled, then one at 19:00 local time today (when still
// ahead) and on each of the next 30 days.
#pragma once

#include <string>
#include <vector>

#include "core/DateTime.h"

namespace zx {

class AlarmManager {
  public:
    static constexpr int DailyCount = 31;
    static constexpr int FireHour = 19;
    static constexpr const char* Title = "Zorvex";
    static constexpr const char* DailyKey = "DailyAlarm";

    static void RegisterAlarm();
    static void AllUnRegister();
    // Messages from NotificationController::Ins; nothing (logged) without four texts.
    static void RegisterDailyAlarm();
    static void RegisterDailyAlarm(const std::vector<std::string>& texts);
    // 19:00:00 local on the day `days` after today, at the offset in force on that day.
    static DateTime GetFireTickAfterDays(int days);
    // The four framed messages: a star or alarm clock, a blank, the text, a blank and the same sign.
    static std::vector<std::string> FramedMessages(const std::vector<std::string>& texts);
};

}  // namespace zx
