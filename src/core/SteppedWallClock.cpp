// A stepped wall clock: a stored UTC instant and a zone rule (a fixed offset unless one is set).
#include "core/SteppedWallClock.h"

#include <algorithm>
#include <cmath>

namespace zx {

SteppedWallClock::SteppedWallClock(const DateTime& startUtc, int offsetMinutes) {
    SetUtcNow(startUtc);
    SetOffsetMinutes(offsetMinutes);
}

int SteppedWallClock::OffsetMinutesAt(const DateTime& utc) {
    return rule_ ? rule_(utc) : 0;
}

void SteppedWallClock::Advance(double seconds) {
    const double ticks = seconds * static_cast<double>(DateTime::TicksPerSecond) + carryTicks_;
    if (std::isnan(ticks)) {
        return;
    }
    // Past the whole calendar either way; kept away from the integer conversion.
    constexpr double limit = static_cast<double>(DateTime::MaxTicks) * 2;
    const double whole = std::round(std::clamp(ticks, -limit, limit));
    carryTicks_ = std::abs(whole) < limit ? ticks - whole : 0;
    now_ = now_.AddTicks(static_cast<int64_t>(whole));
}

void SteppedWallClock::SetUtcNow(const DateTime& utc) {
    now_ = DateTime::FromTicks(utc.UtcTicks(), DateTimeKind::Utc).value_or(DateTime::MinValue());
    carryTicks_ = 0;
}

void SteppedWallClock::SetOffsetMinutes(int offsetMinutes) {
    rule_ = [offsetMinutes](const DateTime&) { return offsetMinutes; };
}

}  // namespace zx
