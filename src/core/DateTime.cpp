// Civil-calendar arithmetic for DateTime: days since 0001-01-01 to and from year/month/day, saturating moves.
#include "core/DateTime.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"

namespace zx {

namespace {

// 36,524 is 100 * 365 + 24, while the 400-year cycle holds 97 leap days, one more than four such
// centuries.
constexpr int64_t DaysPer400Years = 146'097;
constexpr int64_t DaysPer100Years = 36'524;
constexpr int64_t DaysPer4Years = 1'461;
constexpr int64_t DaysPerYear = 365;

// Row 1 is for leap years. Entry m is the day count before month m + 1, and the thirteenth entry
// is the year's length, so December's length can be read by subtraction too.
constexpr int DaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

// Days from 0001-01-01 to the given valid date.
int64_t DaysFromCivil(int year, int month, int day) {
    // Leap days are counted over the y full years before this one. For 2024-03-01, y is 2023:
    // 738,395 + 505 - 20 + 5 is 738,885, and the 60 days before March in a leap year make 738,945.
    const int64_t y = year - 1;
    const int leap = DateTime::IsLeapYear(year) ? 1 : 0;
    return y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[leap][month - 1] + day - 1;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Undoes DaysFromCivil, for a count of zero or more, by peeling off cycles from longest to
// shortest. 738,945 gives 5 cycles of 400 years, 0 centuries, 5 four-year cycles and 3 years, so
// the year is 2000 + 20 + 3 + 1 = 2024 with 60 days left, which is March 1.
Civil CivilFromDays(int64_t days) {
    const int64_t y400 = days / DaysPer400Years;
    days -= y400 * DaysPer400Years;
    // The last year of each 100- and 4-year cycle is one day longer; its 366th day must not spill over.
    const int64_t y100 = std::min<int64_t>(days / DaysPer100Years, 3);
    days -= y100 * DaysPer100Years;
    const int64_t y4 = days / DaysPer4Years;
    days -= y4 * DaysPer4Years;
    // Day 1460, the last of year 4, would divide to 4 years; held at 3 it leaves 365, day 366 of
    // that year.
    const int64_t y1 = std::min<int64_t>(days / DaysPerYear, 3);
    days -= y1 * DaysPerYear;

    Civil civil{};
    civil.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    civil.dayOfYear = static_cast<int>(days) + 1;
    const int leap = DateTime::IsLeapYear(civil.year) ? 1 : 0;
    int month = 1;
    while (month < 12 && DaysBeforeMonth[leap][month] <= days) {
        ++month;
    }
    civil.month = month;
    civil.day = static_cast<int>(days - DaysBeforeMonth[leap][month - 1]) + 1;
    return civil;
}

int64_t TicksFromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return DaysFromCivil(year, month, day) * DateTime::TicksPerDay + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond +
           millisecond * DateTime::TicksPerMillisecond;
}

// Ticks of the UTC instant without clamping, so differences near the ends of the range stay exact.
int64_t RawUtcTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    // Offsets are minutes east, so 09:30 at +420 becomes 02:30. The result may fall below 0 or
    // above MaxTicks.
    return kind == DateTimeKind::Local ? ticks - offsetMinutes * DateTime::TicksPerMinute : ticks;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    // Year and month come first: DaysInMonth returns 0 for a bad pair, and std::clamp needs an
    // upper bound no lower than its lower one. 2023-02-31 ends as 2023-02-28.
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const int64_t ticks = TicksFromParts(year, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59),
                                         std::clamp(second, 0, 59), std::clamp(millisecond, 0, 999));
    *this = kind == DateTimeKind::Local ? LocalFromWallTicks(ticks) : DateTime(ticks, kind, 0);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Zero days stands for a bad year or month, so one test covers both. Past the checks the
    // constructor's clamps change nothing.
    const int daysInMonth = DaysInMonth(year, month);
    if (daysInMonth == 0 || day < 1 || day > daysInMonth || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    return DateTime(year, month, day, hour, minute, second, millisecond, kind);
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    if (ticks < 0 || ticks > MaxTicks) {
        return std::nullopt;
    }
    // An offset passed with Utc or Unspecified is dropped, not checked.
    if (kind != DateTimeKind::Local) {
        return DateTime(ticks, kind, 0);
    }
    if (offsetMinutes < -MaxOffsetMinutes || offsetMinutes > MaxOffsetMinutes) {
        return std::nullopt;
    }
    return DateTime(ticks, kind, offsetMinutes);
}

DateTime DateTime::LocalFromWallTicks(int64_t ticks) {
    ticks = ClampTicks(ticks);
    return DateTime(ticks, DateTimeKind::Local, Clock::LocalOffsetMinutesAtWallTime(ticks));
}

DateTime DateTime::MaxValue() {
    return DateTime(MaxTicks, DateTimeKind::Unspecified, 0);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return 0;
    }
    const int leap = IsLeapYear(year) ? 1 : 0;
    return DaysBeforeMonth[leap][month] - DaysBeforeMonth[leap][month - 1];
}

int64_t DateTime::UtcTicks() const {
    return ClampTicks(RawUtcTicks(ticks_, kind_, offsetMinutes_));
}

int DateTime::Year() const {
    return CivilFromDays(ticks_ / TicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / TicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / TicksPerDay).day;
}
int DateTime::DayOfYear() const {
    return CivilFromDays(ticks_ / TicksPerDay).dayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
}

// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Day 738,945 (2024-03-01) gives 738,946 % 7 = 5, a Friday.
    return static_cast<int>((ticks_ / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TicksPerDay, kind_, offsetMinutes_);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t moved = MaxTicks;
    // Both bounds are compared before adding, and since ticks_ lies in 0 to MaxTicks, neither the
    // comparisons nor the sum can overflow. A move past the end keeps the initial MaxTicks.
    if (ticks < -ticks_) {
        moved = 0;
    } else if (ticks <= MaxTicks - ticks_) {
        moved = ticks_ + ticks;
    }
    return DateTime(moved, kind_, offsetMinutes_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double ticks = seconds * static_cast<double>(TicksPerSecond);
    // NaN fails every comparison below and would reach llround, which has no meaningful result for
    // it.
    if (std::isnan(ticks)) {
        return *this;
    }
    // Anything this large leaves the range either way; it must not reach the integer conversion.
    constexpr double limit = static_cast<double>(MaxTicks) * 2;
    // From any start, a move by MaxTicks lands on the end of the range. Values under the limit,
    // about 6.3e18, fit in 64 bits.
    if (ticks >= limit) {
        return AddTicks(MaxTicks);
    }
    if (ticks <= -limit) {
        return AddTicks(-MaxTicks);
    }
    return AddTicks(std::llround(ticks));
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddSeconds(minutes * 60);
}
DateTime DateTime::AddHours(double hours) const {
    return AddSeconds(hours * 3600);
}
// A day is a flat 86,400 seconds and the offset is kept, so adding whole days to a Local value
// leaves its time of day alone even across a daylight change.
DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86400);
}

int64_t DateTime::TicksSince(const DateTime& other) const {
    if (kind_ == DateTimeKind::Unspecified || other.kind_ == DateTimeKind::Unspecified) {
        return ticks_ - other.ticks_;
    }
    // Instants are left unclamped here; 09:30 at +07:00 and 02:30 Utc differ by 0.
    return RawUtcTicks(ticks_, kind_, offsetMinutes_) -
           RawUtcTicks(other.ticks_, other.kind_, other.offsetMinutes_);
}

double DateTime::SecondsSince(const DateTime& other) const {
    return static_cast<double>(TicksSince(other)) / static_cast<double>(TicksPerSecond);
}

DateTime DateTime::ToUniversalTime() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return *this;
        case DateTimeKind::Local:
            return DateTime(UtcTicks(), DateTimeKind::Utc, 0);
        case DateTimeKind::Unspecified:
            break;
    }
    // LocalFromWallTicks returns a Local value, so the nested call takes the Local branch and goes
    // no deeper.
    return LocalFromWallTicks(ticks_).ToUniversalTime();
}

DateTime DateTime::ToLocalTime() const {
    const int64_t utc = UtcTicks();
    // The offset is looked up by instant, not by wall time, as a wall time can occur twice or not
    // at all around a daylight change.
    const int offset = Clock::LocalOffsetMinutes(DateTime(utc, DateTimeKind::Utc, 0));
    return DateTime(ClampTicks(utc + offset * TicksPerMinute), DateTimeKind::Local, offset);
}

}  // namespace zx
