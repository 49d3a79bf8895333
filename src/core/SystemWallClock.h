// The device's wall clock: the system clock for the instant, the system time zone for the offset.
#pragma once

#include "core/WallClockSource.h"

namespace zx {

class SystemWallClock : public WallClockSource {
  public:
    DateTime UtcNow() override;
    // 0 where the system cannot tell (an instant its zone data cannot convert).
    int OffsetMinutesAt(const DateTime& utc) override;
};

}  // namespace zx
