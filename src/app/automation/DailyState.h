// The "daily" state section (the fetched date, the starter offer and every daily key) and the "reminders"
// section (what is scheduled: ids, instants, texts, and the per-key records).
#pragma once

#include <nlohmann/json.hpp>

namespace zx {

void RegisterDailyState();
nlohmann::json DailyStateJson();
nlohmann::json RemindersStateJson();

}  // namespace zx
