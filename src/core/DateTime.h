// A calendar date and time: 100-ns ticks since 0001-01-01 on the proleptic Gregorian calendar, with its kind.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace zx {

enum class DateTimeKind { Unspecified, Utc, Local };

// Ticks count wall-clock time in the value's own frame: UTC for Utc, the local wall clock for Local (with
// the UTC offset in force at that instant kept beside it, so elapsed time across zones and daylight
// changes stays exact), and a frame nobody knows for Unspecified. Every operation saturates at
// MinValue/MaxValue instead of overflowing, so wild input never leads to undefined behaviour.
class DateTime {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // Wider than any real zone so that historical local-mean-time offsets still fit.
    static constexpr int MaxOffsetMinutes = 18 * 60;

    // 0001-01-01 00:00:00, Unspecified: the "zero date".
    DateTime() = default;
    // Trusted parts: each part is clamped into its range (the day into the month). A Local value takes
    // the clock zone's offset at that wall time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Untrusted parts: nullopt unless every part is in range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // Exact ticks; nullopt when out of range. offsetMinutes is used only for Local and must lie within
    // ±MaxOffsetMinutes; the other kinds have offset 0.
    static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes = 0);
    // Local wall-clock ticks in the clock's zone; the offset is looked up for that wall time.
    static DateTime LocalFromWallTicks(int64_t ticks);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();

    static bool IsLeapYear(int year);
    // 0 when the year or month is out of range.
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // Local: minutes east of UTC in force at this instant; 0 for the other kinds.
    int OffsetMinutes() const { return offsetMinutes_; }
    // Ticks of the UTC instant; Unspecified values count as already UTC here.
    int64_t UtcTicks() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    // 1 … 366.
    int DayOfYear() const;
    // Midnight of the same day, same kind and offset.
    DateTime Date() const;

    // Move the instant; a Local value keeps its offset (ToLocalTime re-reads the zone). NaN adds nothing.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;

    // Time from other to this. Compared as UTC instants when both frames are known (Utc or Local), as
    // plain wall ticks when either is Unspecified.
    int64_t TicksSince(const DateTime& other) const;
    double SecondsSince(const DateTime& other) const;

    // Unspecified counts as local wall time in the clock's zone.
    DateTime ToUniversalTime() const;
    // The same instant on the clock zone's wall clock; Unspecified counts as UTC.
    DateTime ToLocalTime() const;

    // Ordering follows TicksSince, so values with equal instants but different offsets are equivalent.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.TicksSince(b) == 0; }
    friend std::weak_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.TicksSince(b) <=> 0;
    }
    // Seconds from b to a, as SecondsSince.
    friend double operator-(const DateTime& a, const DateTime& b) { return a.SecondsSince(b); }

  private:
    DateTime(int64_t ticks, DateTimeKind kind, int offsetMinutes)
        : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    int offsetMinutes_ = 0;
};

}  // namespace zx
