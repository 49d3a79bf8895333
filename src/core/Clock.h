// The wall clock: local and UTC now, today, and the local zone's offset, read from a replaceable source.
#pragma once

#include <cstdint>
#include <memory>

#include "core/DateTime.h"
#include "core/WallClockSource.h"

namespace zx::Clock {

// Local kind, carrying the zone offset in force now.
DateTime Now();
DateTime UtcNow();
// Local midnight of Now(), with Now()'s offset.
DateTime Today();

// Minutes east of UTC in the clock's zone at the instant utc.UtcTicks() (any kind; Unspecified as UTC).
int LocalOffsetMinutes(const DateTime& utc);
// The offset that applies to a local wall-clock time. An ambiguous time (clocks set back) takes the
// first offset found; a time skipped by clocks set forward takes the offset before the jump.
int LocalOffsetMinutesAtWallTime(int64_t wallTicks);

// The source stays owned by the clock until replaced; a null source means the system clock.
void SetSource(std::unique_ptr<WallClockSource> source);
void ResetToSystem();
// Moves a simulated clock by seconds (frame time, `advance-clock`); does nothing on the system clock.
void Advance(double seconds);

}  // namespace zx::Clock
