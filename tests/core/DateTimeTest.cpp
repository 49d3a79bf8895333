// DateTime: calendar fields against known dates, part validation, saturating moves, elapsed time across
// zones.
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/Clock.h"
#include "core/SteppedWallClock.h"

namespace zx {
namespace {

// Checks field values against literal tick counts, refusal or clamping of bad parts, moves that
// stop at the ends of the range, and comparison across zones. Utc and LocalAt build the operands,
// and since Ticks() is wall time, local results are also compared with Utc values. The fixture
// installs a fake clock at +120 minutes, which local construction and zone conversion read; the
// last test replaces it. Moves and comparisons go by the offset a value carries.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

DateTime LocalAt(int offsetMinutes, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromTicks(Utc(y, mo, d, h, mi, s).Ticks(), DateTimeKind::Local, offsetMinutes);
}

class DateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2024, 5, 1, 2, 30), 120));
    }
    void TearDown() override { Clock::ResetToSystem(); }
};

// Ticks are 100 ns units from 1 January of year 1. The weekday counts from Sunday as 0, so
// Thursday 1 January 1970 is 4, and the day of the year starts at 1: 29 February 2000 is 31 + 29 =
// 60.
struct KnownDate {
    int year, month, day, hour, minute, second, millisecond;
    int64_t ticks;
    int dayOfWeek;
    int dayOfYear;
};

TEST_F(DateTimeTest, FieldsMatchKnownDates) {
    const KnownDate cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1, 1},
        {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks, 4, 1},
        {2000, 2, 29, 12, 0, 0, 123, 630874224001230000, 2, 60},
        {2024, 5, 1, 9, 30, 0, 0, 638501526000000000, 3, 122},
        {2024, 12, 5, 19, 3, 7, 0, 638690221870000000, 4, 340},
        {9999, 12, 31, 23, 59, 59, 0, 3155378975990000000, 5, 365},
    };
    for (const KnownDate& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const auto value =
            DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        ASSERT_TRUE(value);
        // Literal ticks tie the calendar to a fixed scale; a round trip through the fields alone
        // would miss an error made the same way in both directions.
        EXPECT_EQ(value->Ticks(), c.ticks);
        EXPECT_EQ(value->Year(), c.year);
        EXPECT_EQ(value->Month(), c.month);
        EXPECT_EQ(value->Day(), c.day);
        EXPECT_EQ(value->Hour(), c.hour);
        EXPECT_EQ(value->Minute(), c.minute);
        EXPECT_EQ(value->Second(), c.second);
        EXPECT_EQ(value->Millisecond(), c.millisecond);
        EXPECT_EQ(value->DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(value->DayOfYear(), c.dayOfYear);
    }
}

// The calendar repeats every 400 years, so walking a whole cycle at each end of the range checks every
// month length, leap rule and cycle boundary.
TEST_F(DateTimeTest, EveryDayOfTheFirstAndLastCyclesFollowsTheDayBefore) {
    // 400 years of 365 days plus 97 leap days. It is also 20,871 whole weeks, so weekdays repeat
    // with the cycle.
    constexpr int64_t daysPerCycle = 146'097;
    const int64_t lastDay = DateTime::MaxTicks / DateTime::TicksPerDay;
    // The second walk begins one cycle before the last day and ends on it, so n stays in range and
    // the FromTicks results can be dereferenced unchecked.
    for (const int64_t first : {int64_t{0}, lastDay - daysPerCycle}) {
        DateTime previous = *DateTime::FromTicks(first * DateTime::TicksPerDay, DateTimeKind::Unspecified);
        for (int64_t n = first + 1; n <= first + daysPerCycle; ++n) {
            const DateTime day = *DateTime::FromTicks(n * DateTime::TicksPerDay, DateTimeKind::Unspecified);
            const bool nextInMonth = day.Day() == previous.Day() + 1 && day.Month() == previous.Month() &&
                                     day.Year() == previous.Year();
            // A new month may begin only after the last day that DaysInMonth gives, so a month cut
            // short or run over fails, as does a year that changes anywhere but after December.
            const bool nextMonth =
                day.Day() == 1 &&
                previous.Day() == DateTime::DaysInMonth(previous.Year(), previous.Month()) &&
                (day.Month() == previous.Month() + 1 ||
                 (day.Month() == 1 && previous.Month() == 12 && day.Year() == previous.Year() + 1));
            ASSERT_TRUE(nextInMonth || nextMonth) << "day " << n;
            ASSERT_EQ(day.DayOfWeek(), (previous.DayOfWeek() + 1) % 7) << "day " << n;
            ASSERT_EQ(DateTime::FromParts(day.Year(), day.Month(), day.Day())->Ticks(), day.Ticks())
                << "day " << n;
            previous = day;
        }
    }
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    // 1900 divides by 100 but not by 400, so it has no leap day; 2000 has one.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month or year out of range gives 0 days, a length that no day from 1 up can fit.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_EQ(DateTime::DaysInMonth(0, 1), 0);
    EXPECT_EQ(DateTime::DaysInMonth(10000, 1), 0);
}

TEST_F(DateTimeTest, FromPartsRejectsEveryOutOfRangePart) {
    struct Parts {
        int y, mo, d, h, mi, s, ms;
    };
    const Parts bad[] = {
        {0, 1, 1, 0, 0, 0, 0},          {10000, 1, 1, 0, 0, 0, 0},   {2024, 0, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0},      {2024, 1, 0, 0, 0, 0, 0},    {2024, 1, 32, 0, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0, 0},      {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, -1, 0, 0, 0},      {2024, 1, 1, 0, 60, 0, 0},   {2024, 1, 1, 0, 0, 60, 0},
        {2024, 1, 1, 0, 0, 0, 1000},    {INT_MIN, 1, 1, 0, 0, 0, 0}, {2024, INT_MAX, 1, 0, 0, 0, 0},
        {2024, 1, INT_MIN, 0, 0, 0, 0},
    };
    for (const Parts& p : bad) {
        EXPECT_FALSE(DateTime::FromParts(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms))
            << p.y << "-" << p.mo << "-" << p.d << " " << p.h << ":" << p.mi << ":" << p.s << "." << p.ms;
    }
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999));
}

TEST_F(DateTimeTest, FromTicksRejectsOutOfRangeTicksAndOffsets) {
    EXPECT_FALSE(DateTime::FromTicks(-1, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromTicks(0, DateTimeKind::Local, DateTime::MaxOffsetMinutes + 1));
    EXPECT_FALSE(DateTime::FromTicks(0, DateTimeKind::Local, -DateTime::MaxOffsetMinutes - 1));
    // An offset given with Utc is dropped and not refused, so 300 becomes 0.
    EXPECT_EQ(DateTime::FromTicks(0, DateTimeKind::Utc, 300)->OffsetMinutes(), 0);
}

TEST_F(DateTimeTest, TrustedConstructorClampsParts) {
    // The day is held to the length of the month, so 31 becomes 28 in February 2023. The time
    // parts go to their nearest bound: 25 to 23, 61 to 59, -5 to 0 and 5000 to 999.
    const DateTime feb(2023, 2, 31, 25, 61, -5, 5000);
    EXPECT_EQ(feb.Day(), 28);
    EXPECT_EQ(feb.Hour(), 23);
    EXPECT_EQ(feb.Minute(), 59);
    EXPECT_EQ(feb.Second(), 0);
    EXPECT_EQ(feb.Millisecond(), 999);
    EXPECT_EQ(DateTime(INT_MAX, INT_MAX, INT_MAX).Ticks(), DateTime(9999, 12, 31).Ticks());
    EXPECT_EQ(DateTime(INT_MIN, INT_MIN, INT_MIN).Ticks(), 0);
}

TEST_F(DateTimeTest, LocalPartsTakeTheClockZoneOffset) {
    const DateTime local(2024, 5, 1, 9, 30, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.OffsetMinutes(), 120);
    // The parts are wall time, so the clock's 120 minutes are taken off to reach UTC: 09:30
    // becomes 07:30.
    EXPECT_EQ(local.UtcTicks(), Utc(2024, 5, 1, 7, 30).Ticks());
    EXPECT_EQ(DateTime(2024, 5, 1, 9, 30).OffsetMinutes(), 0);
}

TEST_F(DateTimeTest, AddingCrossesMonthYearAndLeapBoundaries) {
    struct Move {
        DateTime start;
        double seconds;
        DateTime expected;
    };
    // 1900 goes from 28 February to 1 March while 2000 has a 29th. From 1 January 2024, 365 days
    // reach only 31 December, as the year has 366. Half a second is 5,000,000 ticks.
    const Move cases[] = {
        {Utc(2023, 12, 31, 23, 59, 59), 1, Utc(2024, 1, 1)},
        {Utc(2024, 1, 1), -1, Utc(2023, 12, 31, 23, 59, 59)},
        {Utc(2024, 2, 28, 12), 86400, Utc(2024, 2, 29, 12)},
        {Utc(2024, 2, 29, 12), 86400, Utc(2024, 3, 1, 12)},
        {Utc(2023, 2, 28, 12), 86400, Utc(2023, 3, 1, 12)},
        {Utc(1900, 2, 28), 86400, Utc(1900, 3, 1)},
        {Utc(2000, 2, 28), 86400, Utc(2000, 2, 29)},
        {Utc(2024, 1, 31, 22), 3 * 3600, Utc(2024, 2, 1, 1)},
        {Utc(2024, 1, 1), 365 * 86400.0, Utc(2024, 12, 31)},
        {Utc(2024, 1, 1), 0.5, *DateTime::FromTicks(Utc(2024, 1, 1).Ticks() + 5'000'000, DateTimeKind::Utc)},
    };
    for (const Move& c : cases) {
        const DateTime moved = c.start.AddSeconds(c.seconds);
        EXPECT_EQ(moved.Ticks(), c.expected.Ticks()) << c.start.Ticks() << " + " << c.seconds << " s";
        EXPECT_EQ(moved.Kind(), DateTimeKind::Utc);
    }
    const DateTime start = Utc(2024, 2, 28, 23, 30);
    EXPECT_EQ(start.AddMinutes(45).Ticks(), Utc(2024, 2, 29, 0, 15).Ticks());
    EXPECT_EQ(start.AddHours(-24).Ticks(), Utc(2024, 2, 27, 23, 30).Ticks());
    EXPECT_EQ(start.AddDays(2).Ticks(), Utc(2024, 3, 1, 23, 30).Ticks());
    EXPECT_EQ(start.AddDays(-365).Ticks(), Utc(2023, 2, 28, 23, 30).Ticks());
    // The span holds 29 February 2024, so a full year takes 366 days; the 365 days back above
    // cross no leap day.
    EXPECT_EQ(start.AddDays(366).Ticks(), Utc(2025, 2, 28, 23, 30).Ticks());
}

TEST_F(DateTimeTest, AddingKeepsALocalOffset) {
    const DateTime local = LocalAt(-300, 2024, 3, 9, 12);
    // The result is midnight of 11 March at the same -300. The offset is fixed in the value:
    // neither a daylight change nor the clock's +120 alters it.
    const DateTime later = local.AddHours(36);
    EXPECT_EQ(later.Kind(), DateTimeKind::Local);
    EXPECT_EQ(later.OffsetMinutes(), -300);
    EXPECT_DOUBLE_EQ(later - local, 36 * 3600.0);
}

TEST_F(DateTimeTest, MovesSaturateAtTheEndsOfTheCalendar) {
    const double inf = std::numeric_limits<double>::infinity();
    const DateTime mid = Utc(2024, 5, 1);
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1).Ticks(), 0);
    // 1e300 seconds do not fit in 64-bit ticks, and casting such a double is undefined, so the
    // limit has to be applied before the conversion.
    EXPECT_EQ(mid.AddSeconds(1e300).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(mid.AddSeconds(-1e300).Ticks(), 0);
    EXPECT_EQ(mid.AddSeconds(inf).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(mid.AddDays(-inf).Ticks(), 0);
    // NaN compares false with both limits, so comparing alone would not catch it; the value stays
    // where it is.
    EXPECT_EQ(mid.AddSeconds(std::nan("")).Ticks(), mid.Ticks());
    EXPECT_EQ(mid.AddTicks(std::numeric_limits<int64_t>::max()).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(mid.AddTicks(std::numeric_limits<int64_t>::min()).Ticks(), 0);
    EXPECT_EQ(mid.AddDays(1e15).Ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, ElapsedTimeComparesInstantsWhenBothZonesAreKnown) {
    struct Span {
        DateTime later;
        DateTime earlier;
        double seconds;
    };
    // In the fourth row 00:00:01 at -570 is 09:30:01 UTC and 15:15 at +345 is 09:30:00 UTC, one
    // second apart though the wall clocks read the other way round.
    const Span cases[] = {
        {LocalAt(420, 2024, 5, 1, 9, 30), Utc(2024, 5, 1, 2, 30), 0},
        {LocalAt(420, 2024, 5, 1, 9, 30), LocalAt(120, 2024, 5, 1, 4, 30), 0},
        {LocalAt(-300, 2024, 5, 1, 10), Utc(2024, 5, 1, 14), 3600},
        {LocalAt(-570, 2024, 1, 1, 0, 0, 1), LocalAt(345, 2024, 1, 1, 15, 15, 0), 1},
        {Utc(2025, 1, 1), LocalAt(840, 2025, 1, 1), 14 * 3600},
        // Either side Unspecified: wall ticks are compared as they stand.
        {Utc(2024, 5, 1, 10), DateTime(2024, 5, 1, 9), 3600},
        {LocalAt(420, 2024, 5, 1, 10), DateTime(2024, 5, 1, 9), 3600},
    };
    for (const Span& c : cases) {
        EXPECT_DOUBLE_EQ(c.later.SecondsSince(c.earlier), c.seconds)
            << c.later.Ticks() << " " << c.earlier.Ticks();
        EXPECT_DOUBLE_EQ(c.earlier - c.later, -c.seconds);
    }
    EXPECT_EQ(DateTime::MaxValue().TicksSince(DateTime::MinValue()), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, ComparisonsFollowTheInstant) {
    const DateTime bangkok = LocalAt(420, 2024, 5, 1, 9, 30);
    const DateTime utc = Utc(2024, 5, 1, 2, 30);
    EXPECT_TRUE(bangkok == utc);
    EXPECT_FALSE(bangkok < utc);
    // 09:00 at +420 is 02:00 UTC and so earlier, although its wall ticks are larger.
    EXPECT_TRUE(LocalAt(420, 2024, 5, 1, 9, 0) < utc);
    EXPECT_TRUE(utc.AddSeconds(1) > bangkok);
    EXPECT_TRUE(utc != utc.AddTicks(1));
    EXPECT_TRUE(DateTime() < DateTime::MaxValue());
}

TEST_F(DateTimeTest, DateIsMidnightOfTheSameDayAndKind) {
    // The last tick of the local day. In UTC it is already 1 January, 04:59:59.9999999, so Date
    // has to cut the wall ticks, fraction included, and not the instant.
    const DateTime late = *DateTime::FromTicks(LocalAt(-300, 2024, 12, 31, 23, 59, 59).Ticks() + 9'999'999,
                                               DateTimeKind::Local, -300);
    const DateTime midnight = late.Date();
    EXPECT_EQ(midnight.Ticks(), Utc(2024, 12, 31).Ticks());
    EXPECT_EQ(midnight.Kind(), DateTimeKind::Local);
    EXPECT_EQ(midnight.OffsetMinutes(), -300);
    EXPECT_EQ(Utc(2024, 1, 1).Date().Ticks(), Utc(2024, 1, 1).Ticks());
}

TEST_F(DateTimeTest, ConversionsGoThroughTheClockZone) {
    const DateTime utc = Utc(2024, 12, 5, 17, 3, 7);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.OffsetMinutes(), 120);
    EXPECT_EQ(local.Hour(), 19);
    EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUniversalTime().Ticks(), utc.Ticks());

    // A value carrying another zone's offset is re-expressed in the clock's zone.
    const DateTime bangkok = LocalAt(420, 2024, 12, 6, 0, 3, 7);
    // 00:03:07 on 6 December at +420 is 17:03:07 UTC on the 5th, the same instant as utc above.
    EXPECT_EQ(bangkok.ToLocalTime().Ticks(), local.Ticks());
    EXPECT_EQ(bangkok.ToLocalTime().OffsetMinutes(), 120);

    // Unspecified counts as local wall time going to UTC, and as UTC going to local.
    const DateTime unspecified(2024, 12, 5, 19, 3, 7);
    EXPECT_EQ(unspecified.ToUniversalTime().Ticks(), utc.Ticks());
    // 19 + 2 = 21: for an Unspecified value the two conversions are not inverses, since each reads
    // the same wall ticks its own way.
    EXPECT_EQ(unspecified.ToLocalTime().Hour(), 21);
}

TEST_F(DateTimeTest, ConversionsNearTheEndsSaturate) {
    // Fourteen hours east, the last tick of the calendar would pass the end, so the conversion
    // stays at MaxTicks; fourteen west, the first would fall below 0.
    Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2024, 1, 1), 14 * 60));
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
    Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2024, 1, 1), -14 * 60));
    EXPECT_EQ(DateTime::MinValue().ToLocalTime().Ticks(), 0);
    // The value's own +840 is taken off here; going by the clock's -840 would give 14:00 on 1
    // January.
    EXPECT_EQ(LocalAt(14 * 60, 1, 1, 1).ToUniversalTime().Ticks(), 0);
}

}  // namespace
}  // namespace zx
