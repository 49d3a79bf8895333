// The wall clock's single source behind a lock: background work (web replies, logs) may read it, and a test
// zone rule may read the clock again while answering.
#include "core/Clock.h"

#include <algorithm>
#include <mutex>

#include "core/SystemWallClock.h"

namespace zx::Clock {

namespace {

// Never destroyed, so code that runs during static destruction (a last log line) can still read the clock.
std::recursive_mutex& SourceMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

std::unique_ptr<WallClockSource>& SourceSlot() {
    static auto* source = new std::unique_ptr<WallClockSource>(std::make_unique<SystemWallClock>());
    return *source;
}

DateTime ReadUtcNow() {
    std::lock_guard lock(SourceMutex());
    return SourceSlot()->UtcNow();
}

}  // namespace

int LocalOffsetMinutes(const DateTime& utc) {
    const DateTime instant = DateTime::FromTicks(utc.UtcTicks(), DateTimeKind::Utc).value_or(DateTime());
    int offset = 0;
    {
        std::lock_guard lock(SourceMutex());
        offset = SourceSlot()->OffsetMinutesAt(instant);
    }
    return std::clamp(offset, -DateTime::MaxOffsetMinutes, DateTime::MaxOffsetMinutes);
}

int LocalOffsetMinutesAtWallTime(int64_t wallTicks) {
    const auto offsetAt = [wallTicks](int offsetMinutes) {
        const int64_t utc = wallTicks - offsetMinutes * DateTime::TicksPerMinute;
        return LocalOffsetMinutes(
            DateTime::FromTicks(std::clamp<int64_t>(utc, 0, DateTime::MaxTicks), DateTimeKind::Utc)
                .value_or(DateTime()));
    };
    // Guess with the wall time read as UTC, then correct until the offset maps back onto itself.
    const int first = offsetAt(0);
    const int second = offsetAt(first);
    if (second == first) {
        return first;
    }
    const int third = offsetAt(second);
    if (third == second) {
        return second;
    }
    // No offset fits: the wall time was skipped. The smaller offset is the one before the jump forward.
    return std::min(second, third);
}

DateTime UtcNow() {
    return ReadUtcNow();
}

DateTime Now() {
    return ReadUtcNow().ToLocalTime();
}

DateTime Today() {
    return Now().Date();
}

void SetSource(std::unique_ptr<WallClockSource> source) {
    std::lock_guard lock(SourceMutex());
    SourceSlot() = source ? std::move(source) : std::make_unique<SystemWallClock>();
}

void ResetToSystem() {
    SetSource(nullptr);
}

void Advance(double seconds) {
    std::lock_guard lock(SourceMutex());
    SourceSlot()->Advance(seconds);
}

}  // namespace zx::Clock
