// Reads std::chrono::system_clock and asks localtime_r for the zone offset, which needs no global TZ edits.
#include "core/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace zx {

DateTime SystemWallClock::UtcNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const int64_t ticks = DateTime::UnixEpochTicks + sinceEpoch.count();
    return DateTime::FromTicks(ticks, DateTimeKind::Utc).value_or(DateTime::MinValue());
}

int SystemWallClock::OffsetMinutesAt(const DateTime& utc) {
    const int64_t unixTicks = utc.UtcTicks() - DateTime::UnixEpochTicks;
    // Floor, so instants before 1970 land in the second they belong to.
    int64_t seconds = unixTicks / DateTime::TicksPerSecond;
    if (unixTicks % DateTime::TicksPerSecond < 0) {
        --seconds;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace zx
