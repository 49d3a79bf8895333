// A wall clock that moves only when told, in a zone the test or the headless runner picks.
#pragma once

#include <functional>
#include <utility>

#include "core/WallClockSource.h"

namespace zx {

class SteppedWallClock : public WallClockSource {
  public:
    // Minutes east of UTC in force at a UTC instant; lets a test model daylight-saving changes.
    using ZoneRule = std::function<int(const DateTime& utc)>;

    // startUtc is taken as an instant (any kind, via UtcTicks); the zone is a fixed offset.
    explicit SteppedWallClock(const DateTime& startUtc, int offsetMinutes = 0);

    DateTime UtcNow() override { return now_; }
    int OffsetMinutesAt(const DateTime& utc) override;
    // Moves the instant by seconds (negative goes back), saturating at the ends of the calendar. Parts of
    // a tick carry over, so many small frame steps add up to the exact total.
    void Advance(double seconds) override;

    void SetUtcNow(const DateTime& utc);
    void SetOffsetMinutes(int offsetMinutes);
    void SetZoneRule(ZoneRule rule) { rule_ = std::move(rule); }

  private:
    DateTime now_;
    double carryTicks_ = 0;
    ZoneRule rule_;
};

}  // namespace zx
