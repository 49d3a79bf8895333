// Where the wall clock reads the current instant and the local zone's UTC offset; replaceable for tests.
#pragma once

#include "core/DateTime.h"

namespace zx {

class WallClockSource {
  public:
    virtual ~WallClockSource() = default;

    virtual DateTime UtcNow() = 0;
    // Minutes east of UTC on the local wall clock at the instant utc.UtcTicks().
    virtual int OffsetMinutesAt(const DateTime& utc) = 0;
    // Only simulated clocks move on request; the real one ignores it.
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace zx
