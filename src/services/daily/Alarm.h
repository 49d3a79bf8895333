// The registry of scheduled reminders, kept in the preference store under "Alarm", with one "ALARM_" + key
// record per reminder key naming its notification id. Static only; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace zx {

class Alarm {
  public:
    struct Entry {
        int32_t index = 0;
        std::string title;
        std::string msg;
        DateTime date;  // Local, with the offset in force at that instant
    };

    static constexpr const char* PREFIX = "ALARM_";
    static constexpr const char* RegistryKey = "Alarm";

    // Skipped (nothing cancelled, registered or written) when alarmTime is not ahead of now.
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         const DateTime& alarmTime, bool isSoundEnabled);
    // The same rule for a time that many hours from now.
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         double intervalHours, bool isSoundEnabled);
    static void Unregister(const std::string& key);
    // Clears every notification, empties the registry and deletes every "ALARM_" record, so no later
    // Unregister can cancel an id that has since been given to another reminder.
    static void AllUnregister();

    static int32_t RegisterInternal(const std::string& title, const std::string& message,
                                    const DateTime& date, bool isSoundEnabled);
    static void UnregisterInternal(int32_t index);
    static std::vector<Entry> GetUnregisterEntrys(int32_t index);
    static int AlarmCount();
    static const std::vector<Entry>& Entrys();

    // Loads the registry from the store; runs by itself at the first use.
    static void Init();
    // Forgets the loaded registry, so the next use reads the store again (a new run, a test).
    static void Reset();

    // The stored form: a JSON array of {"index", "title", "msg", "date"} in registry order, the date as ISO
    // 8601 with its offset.
    static std::string ToText(const std::vector<Entry>& entries);
    // Nothing, with the first fault and its location, when the text is not such an array, when an entry
    // lacks a member, has an unknown one or one of another type, or when a date does not parse.
    static std::optional<std::vector<Entry>> FromText(std::string_view text, std::string* fault = nullptr);

    // While one is alive the registry text, the disk write and the hand-over to the device wait for the
    // last one to end: a launch that registers 31 reminders writes once.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

  private:
    static std::vector<Entry>& Registry();
    // Stores the registry, commits the store and tells the device, now or when the batch ends.
    static void Changed();
    static void Commit();
};

}  // namespace zx
