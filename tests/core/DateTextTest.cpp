// DateText: every form written and read back across zones and calendar edges, and malformed text rejected.
#include "core/DateText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/SteppedWallClock.h"

namespace zx {
namespace {

using namespace std::string_view_literals;

// Writes dates in the five forms of DateText, reads them back and compares ticks, kind and offset;
// further lists hold text that has to be refused. General and short dates take their offset from
// Clock, so the fixture installs a fake at UTC+2 and some tests replace it. The clock's year also
// decides how a two-digit HTTP year is read. The last test makes random edits to valid text and
// passes the result to four of the parsers.
DateTime Parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0,
               DateTimeKind kind = DateTimeKind::Utc) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, 0, kind);
}

DateTime LocalAt(int offsetMinutes, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The ticks are wall time and the offset is stored beside them, without conversion and without
    // asking the clock. LocalAt(420, 2024, 5, 1, 9, 30) is the instant 02:30 UTC.
    return *DateTime::FromTicks(Parts(y, mo, d, h, mi, s).Ticks(), DateTimeKind::Local, offsetMinutes);
}

class DateTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 17:03:07 UTC is 19:03:07 in this zone, the wall time many of the cases below expect.
        Clock::SetSource(std::make_unique<SteppedWallClock>(Parts(2024, 12, 5, 17, 3, 7), 120));
    }
    void TearDown() override { Clock::ResetToSystem(); }
};

struct Written {
    DateTime value;
    std::string_view text;
};

// Calendar and clock edges shared by the en-US forms; values are wall times.
struct WallCase {
    // The general text leaves month, day and hour unpadded on a 12-hour clock; the invariant text
    // pads its fields and uses 24 hours. Both give the year four digits.
    int y, mo, d, h, mi, s;
    std::string_view general;
    std::string_view invariant;
};

// The hour edges: 00:30 is written 12:30 AM, 12:59 stays 12:59 PM and 13:00 becomes 1:00 PM.
constexpr WallCase WallCases[] = {
    {2024, 12, 5, 19, 3, 7, "12/5/2024 7:03:07 PM", "12/05/2024 19:03:07"},
    {2024, 1, 1, 0, 0, 0, "1/1/2024 12:00:00 AM", "01/01/2024 00:00:00"},
    {2024, 1, 1, 0, 30, 5, "1/1/2024 12:30:05 AM", "01/01/2024 00:30:05"},
    {2024, 6, 15, 11, 59, 59, "6/15/2024 11:59:59 AM", "06/15/2024 11:59:59"},
    {2024, 6, 15, 12, 0, 0, "6/15/2024 12:00:00 PM", "06/15/2024 12:00:00"},
    {2024, 6, 15, 12, 59, 59, "6/15/2024 12:59:59 PM", "06/15/2024 12:59:59"},
    {2024, 6, 15, 13, 0, 0, "6/15/2024 1:00:00 PM", "06/15/2024 13:00:00"},
    {2024, 2, 29, 23, 59, 59, "2/29/2024 11:59:59 PM", "02/29/2024 23:59:59"},
    {2023, 12, 31, 23, 59, 59, "12/31/2023 11:59:59 PM", "12/31/2023 23:59:59"},
    {1, 1, 1, 0, 0, 0, "1/1/0001 12:00:00 AM", "01/01/0001 00:00:00"},
    {9999, 12, 31, 23, 59, 59, "12/31/9999 11:59:59 PM", "12/31/9999 23:59:59"},
};

// Minutes east of UTC: 345 is +5:45 and -570 is -9:30. At 840, midnight of 1 January in year 1
// lies before tick 0 in UTC, and at -720 the last second of 9999 lies past the end, so a
// conversion through UTC would lose those rows.
constexpr int ZoneOffsets[] = {0, 120, 420, 345, -300, -570, 840, -720};

TEST_F(DateTextTest, GeneralFormRoundTripsInEveryZone) {
    for (const int offset : ZoneOffsets) {
        Clock::SetSource(std::make_unique<SteppedWallClock>(Parts(2024, 12, 5), offset));
        for (const WallCase& c : WallCases) {
            SCOPED_TRACE(testing::Message() << c.general << " in zone " << offset);
            // Built after SetSource, because local parts take their offset from the source
            // installed at that moment.
            const DateTime wall = Parts(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Local);
            EXPECT_EQ(DateText::FormatGeneral(wall), c.general);
            const auto parsed = DateText::ParseGeneral(c.general);
            ASSERT_TRUE(parsed);
            EXPECT_EQ(parsed->Ticks(), wall.Ticks());
            EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
            EXPECT_EQ(parsed->OffsetMinutes(), offset);
        }
    }
}

TEST_F(DateTextTest, GeneralParseAcceptsLenientStoredForms) {
    const DateTime evening = Parts(2024, 12, 5, 19, 3, 7);
    // Leading zeros, letter case and the gaps around the time may vary. Without an AM or PM mark
    // the hour is read on 24 hours, so 0:15:00 is allowed; missing seconds or a missing time count
    // as zero. In the ISO rows 12:03:07-05:00 is 17:03:07 UTC, then 19:03:07 here, while the one
    // with no zone is taken as wall time unchanged.
    const Written cases[] = {
        {evening, "12/05/2024 07:03:07 PM"},
        {evening, "12/5/2024 19:03:07"},
        {evening, "  12/5/2024 7:03:07 pm\t"},
        {evening, "12/5/2024 7:03:07PM"},
        {evening, "12/5/2024   7:3:7 PM"},
        {Parts(2024, 12, 5, 19, 3), "12/5/2024 7:03 PM"},
        {Parts(2024, 12, 5, 0, 15), "12/5/2024 0:15:00"},
        {Parts(2024, 12, 5), "12/5/2024"},
        {Parts(2024, 2, 29), "02/29/2024"},
        // ISO texts become local time in the clock's zone (UTC+2 here).
        {evening, "2024-12-05T19:03:07.0000000+02:00"},
        {evening, "2024-12-05T17:03:07.0000000Z"},
        {evening, "2024-12-05T12:03:07-05:00"},
        {evening, "2024-12-05T19:03:07"},
    };
    for (const Written& c : cases) {
        const auto parsed = DateText::ParseGeneral(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Local) << c.text;
        EXPECT_EQ(parsed->OffsetMinutes(), 120) << c.text;
    }
}

TEST_F(DateTextTest, GeneralParseRejectsMalformedText) {
    // With an AM or PM mark the hour runs from 1 to 12, so 13 PM and 0 AM fail although 0:15:00
    // without a mark is accepted. The year needs exactly four digits, and the twenty-digit month
    // must not wrap round to a valid number. The sv suffix keeps the NUL characters in the view;
    // built from a plain pointer, the text would end at the NUL and the first of those rows would
    // be a valid date.
    const std::string_view bad[] = {
        "",
        "   ",
        "12/5/2024x",
        "12/5/2024 7:03:07 PM x",
        "12/5/2024 7:03:07 XM",
        "12/5/2024 7:03:07 P",
        "12/5/2024 7:03:07 AMM",
        "12/5/2024 7:03:07 A.M.",
        "13/5/2024",
        "0/5/2024",
        "2/30/2024",
        "2/29/2023",
        "12/32/2024",
        "12/5/2024 13:00:00 PM",
        "12/5/2024 0:00:00 AM",
        "12/5/2024 24:00:00",
        "12/5/2024 7:60:00 PM",
        "12/5/2024 7:03:60 PM",
        "12/5/2024 7:03:07.5 PM",
        "12/5/2024 7",
        "12/5/2024 7:",
        "12/5/2024 7:03:",
        "12/5/2024 :03:07",
        "12/5/24",
        "12/5/20245",
        "12/5/0000",
        "123/5/2024",
        "99999999999999999999/5/2024",
        "-1/5/2024",
        "12/-5/2024",
        "12/5/-2024",
        "+12/5/2024",
        "12-5-2024",
        "12/5",
        "12//2024",
        "/5/2024",
        "2024-12-05T25:00:00",
        "2024-12-05",
        "12/5/2024\0 7:03:07 PM"sv,
        "12/5/2024 7:03:07 PM\0"sv,
        "\0"sv,
    };
    for (const std::string_view text : bad) {
        EXPECT_FALSE(DateText::ParseGeneral(text)) << "\"" << text << "\"";
    }
}

// The parser must stop at the end of the view even when the memory after it looks like more input.
TEST_F(DateTextTest, ParsersReadOnlyInsideTheView) {
    const std::string stored = "12/5/2024 7:03:07 PM";
    const std::string_view whole(stored);
    // The first 19 characters end in a lone P, with the M just past the view.
    EXPECT_FALSE(DateText::ParseGeneral(whole.substr(0, 19)));
    // Nine characters are the whole date; reading on into the time that follows in memory would
    // give ticks other than midnight.
    EXPECT_EQ(DateText::ParseGeneral(whole.substr(0, 9))->Ticks(), Parts(2024, 12, 5).Ticks());
    EXPECT_FALSE(DateText::ParseShortDate(whole.substr(0, 8)));

    const std::string iso = "2024-05-01T09:30:00.0000000+07:00";
    // Cut to +07:0, the zone is incomplete and the text is refused. Cut to 27 characters it ends
    // after the fraction, so no zone is seen and the kind is Unspecified.
    EXPECT_FALSE(DateText::ParseRoundTrip(std::string_view(iso).substr(0, iso.size() - 1)));
    EXPECT_EQ(DateText::ParseRoundTrip(std::string_view(iso).substr(0, 27))->Kind(),
              DateTimeKind::Unspecified);

    const std::string http = "Thu, 05 Dec 2024 17:03:07 GMT";
    EXPECT_FALSE(DateText::ParseHttp(std::string_view(http).substr(0, http.size() - 1)));
    const std::string invariant = "12/05/2024 19:03:07";
    EXPECT_FALSE(DateText::ParseInvariant(std::string_view(invariant).substr(0, invariant.size() - 1)));
}

TEST_F(DateTextTest, ShortDateRoundTrips) {
    const Written cases[] = {
        {Parts(2024, 12, 5, 19, 3, 7), "12/5/2024"},     {Parts(2024, 1, 1), "1/1/2024"},
        {Parts(2024, 2, 29, 23, 59, 59), "2/29/2024"},   {Parts(1, 1, 1), "1/1/0001"},
        {Parts(9999, 12, 31, 23, 59, 59), "12/31/9999"},
    };
    for (const Written& c : cases) {
        EXPECT_EQ(DateText::FormatShortDate(c.value), c.text);
        const auto parsed = DateText::ParseShortDate(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // The text drops the time of day, so 19:03:07 comes back as midnight.
        EXPECT_EQ(parsed->Ticks(), c.value.Date().Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
        EXPECT_EQ(parsed->OffsetMinutes(), 120);
    }
    EXPECT_EQ(DateText::ParseShortDate("12/05/2024")->Ticks(), Parts(2024, 12, 5).Ticks());
    // A time after the date is refused here, though ParseGeneral accepts the same text.
    for (const std::string_view text :
         {"", "12/5/2024 7:03:07 PM", "12/5", "2/30/2024", "12/5/2024/1", "aaa", "12/5/24", "1 2/5/2024"}) {
        EXPECT_FALSE(DateText::ParseShortDate(text)) << text;
    }
}

TEST_F(DateTextTest, RoundTripFormKeepsTicksKindAndOffset) {
    // The suffix shows the kind: an offset for Local, Z for Utc, nothing for Unspecified. The
    // seventh fraction digit is one tick of 100 ns, so 1'234'567 ticks give .1234567. The offset
    // is the value's own and not the clock's +120. In the last row 12 more hours would pass the
    // end of the calendar, so wall ticks have to be written and read without going through UTC.
    const Written cases[] = {
        {LocalAt(420, 2024, 5, 1, 9, 30), "2024-05-01T09:30:00.0000000+07:00"},
        {LocalAt(-300, 2024, 12, 31, 23, 59, 59), "2024-12-31T23:59:59.0000000-05:00"},
        {LocalAt(345, 2024, 2, 29), "2024-02-29T00:00:00.0000000+05:45"},
        {LocalAt(-570, 2024, 6, 15, 12), "2024-06-15T12:00:00.0000000-09:30"},
        {LocalAt(0, 2025, 1, 1), "2025-01-01T00:00:00.0000000+00:00"},
        {LocalAt(840, 2024, 1, 1), "2024-01-01T00:00:00.0000000+14:00"},
        {Parts(2024, 5, 1, 2, 30), "2024-05-01T02:30:00.0000000Z"},
        {Parts(2024, 5, 1, 2, 30, 0, DateTimeKind::Unspecified), "2024-05-01T02:30:00.0000000"},
        {*DateTime::FromTicks(Parts(2024, 5, 1).Ticks() + 1'234'567, DateTimeKind::Utc),
         "2024-05-01T00:00:00.1234567Z"},
        {*DateTime::FromTicks(1, DateTimeKind::Utc), "0001-01-01T00:00:00.0000001Z"},
        {*DateTime::FromTicks(DateTime::MaxTicks, DateTimeKind::Local, -720),
         "9999-12-31T23:59:59.9999999-12:00"},
    };
    for (const Written& c : cases) {
        EXPECT_EQ(DateText::FormatRoundTrip(c.value), c.text);
        const auto parsed = DateText::ParseRoundTrip(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.value.Kind()) << c.text;
        EXPECT_EQ(parsed->OffsetMinutes(), c.value.OffsetMinutes()) << c.text;
    }
}

TEST_F(DateTextTest, RoundTripParseAcceptsShorterIsoForms) {
    // Missing seconds are zero, the colon in the zone is optional, and a short fraction is filled
    // up on the right: .5 is 5,000,000 ticks and .123 is 1,230,000. The zone -00:00 gives a Local
    // value with offset 0 and not a Utc one.
    const Written cases[] = {
        {LocalAt(420, 2024, 5, 1, 9, 30), "2024-05-01T09:30:00+07:00"},
        {LocalAt(420, 2024, 5, 1, 9, 30), "2024-05-01T09:30+0700"},
        {*DateTime::FromTicks(Parts(2024, 5, 1).Ticks() + 5'000'000, DateTimeKind::Utc),
         "2024-05-01T00:00:00.5Z"},
        {*DateTime::FromTicks(Parts(2024, 5, 1).Ticks() + 1'230'000, DateTimeKind::Utc),
         "2024-05-01T00:00:00.123Z"},
        {LocalAt(0, 2024, 5, 1), "2024-05-01T00:00:00-00:00"},
    };
    for (const Written& c : cases) {
        const auto parsed = DateText::ParseRoundTrip(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.value.Kind()) << c.text;
        EXPECT_EQ(parsed->OffsetMinutes(), c.value.OffsetMinutes()) << c.text;
    }
}

TEST_F(DateTextTest, RoundTripParseRejectsMalformedText) {
    // Date and time fields have fixed widths, and nothing may stand before or after the text.
    // Eight fraction digits go below one tick and are refused. An octal escape takes at most three
    // digits, so \0000 is one NUL and then a 0, which keeps the fraction seven characters long.
    const std::string_view bad[] = {
        "",
        "O",
        "2024-05-01",
        "2024-05-01T",
        "2024-05-01 09:30:00",
        "2024-5-01T09:30:00",
        "2024-05-1T09:30:00",
        "24-05-01T09:30:00",
        "02024-05-01T09:30:00",
        "2024-13-01T09:30:00",
        "2024-02-30T09:30:00",
        "2023-02-29T09:30:00",
        "0000-01-01T00:00:00",
        "2024-05-01T24:00:00",
        "2024-05-01T09:60:00",
        "2024-05-01T09:30:60",
        "2024-05-01T9:30:00",
        "2024-05-01T09:30:00.",
        "2024-05-01T09:30:00.12345678",
        "2024-05-01T09:30:00.0000000+7:00",
        "2024-05-01T09:30:00.0000000+07",
        "2024-05-01T09:30:00.0000000+07:60",
        "2024-05-01T09:30:00.0000000+18:01",
        "2024-05-01T09:30:00.0000000+99:00",
        "2024-05-01T09:30:00.0000000 +07:00",
        "2024-05-01T09:30:00.0000000+07:00 ",
        "2024-05-01T09:30:00.0000000Zx",
        "2024-05-01T09:30:00.0000000ZZ",
        "2024-05-01T09:30:00.0000000z",
        "2024-05-01T09:30:00.0000000+07:00Z",
        "2024-05-01T09:30:00.00000\0000+07:00"sv,
        "-2024-05-01T09:30:00",
    };
    for (const std::string_view text : bad) {
        EXPECT_FALSE(DateText::ParseRoundTrip(text)) << "\"" << text << "\"";
    }
}

TEST_F(DateTextTest, HttpDateRoundTripsAsUtc) {
    // Parts takes no weekday, so its name has to be worked out from the date.
    const Written cases[] = {
        {Parts(2024, 12, 5, 17, 3, 7), "Thu, 05 Dec 2024 17:03:07 GMT"},
        {Parts(2024, 2, 29), "Thu, 29 Feb 2024 00:00:00 GMT"},
        {Parts(2023, 12, 31, 23, 59, 59), "Sun, 31 Dec 2023 23:59:59 GMT"},
        {Parts(2000, 1, 1), "Sat, 01 Jan 2000 00:00:00 GMT"},
        {Parts(1994, 11, 6, 8, 49, 37), "Sun, 06 Nov 1994 08:49:37 GMT"},
        {Parts(2024, 9, 16, 12), "Mon, 16 Sep 2024 12:00:00 GMT"},
    };
    for (const Written& c : cases) {
        EXPECT_EQ(DateText::FormatHttp(c.value), c.text);
        const auto parsed = DateText::ParseHttp(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    }
    // A local value is written as its UTC instant.
    EXPECT_EQ(DateText::FormatHttp(LocalAt(120, 2024, 12, 5, 19, 3, 7)), "Thu, 05 Dec 2024 17:03:07 GMT");
}

TEST_F(DateTextTest, HttpDateParseRejectsAnythingButTheExactShape) {
    // The weekday has to agree with the date: 5 December 2024 is a Thursday, so Fri fails. Names
    // are case-sensitive and a second of 60 is refused. The dashed dates and those ending with the
    // year are near misses of the two older forms; in the latter a one-digit day is padded to two
    // columns, so one space or three before the 5 fail.
    const std::string_view bad[] = {
        "",
        "Fri, 05 Dec 2024 17:03:07 GMT",
        "thu, 05 Dec 2024 17:03:07 GMT",
        "Thursday, 05 Dec 2024 17:03:07 GMT",
        "Thu, 5 Dec 2024 17:03:07 GMT",
        "Thu, 05 dec 2024 17:03:07 GMT",
        "Thu, 05 December 2024 17:03:07 GMT",
        "Thu, 05 Dec 24 17:03:07 GMT",
        "Thu, 05 Dec 2024 17:03 GMT",
        "Thu, 05 Dec 2024 17:03:07",
        "Thu, 05 Dec 2024 17:03:07 UTC",
        "Thu, 05 Dec 2024 17:03:07 +0000",
        "Thu, 05 Dec 2024 17:03:07 GMT ",
        " Thu, 05 Dec 2024 17:03:07 GMT",
        "Thu,  05 Dec 2024 17:03:07 GMT",
        "Thu 05 Dec 2024 17:03:07 GMT",
        "Thu, 05 Dec 2024 24:00:00 GMT",
        "Thu, 05 Dec 2024 17:60:07 GMT",
        "Thu, 05 Dec 2024 23:59:60 GMT",
        "Thu, 31 Feb 2024 17:03:07 GMT",
        "Xyz, 05 Dec 2024 17:03:07 GMT",
        "Thursday, 05-Dec-2024 17:03:07 GMT",
        "Thu, 05-Dec-24 17:03:07 GMT",
        "Wednesday, 05-Dec-24 17:03:07 GMT",
        "Thursday, 05-Dec-24 17:03:07",
        "Thu Dec 5 17:03:07 2024",
        "Thu Dec   5 17:03:07 2024",
        "Thu Dec  5 17:03:07 24",
        "Thu Dec  5 17:03:07 2024 GMT",
        "Fri Dec  5 17:03:07 2024",
        "Thu Dec  5 17:03:07 2024\0"sv,
        "Thu, 05 Dec 2024 17:03:07 GMT\0"sv,
        "Thu, 05 Dec 2024 17:03:07 GM",
    };
    for (const std::string_view text : bad) {
        EXPECT_FALSE(DateText::ParseHttp(text)) << "\"" << text << "\"";
    }
}

// The clock stands in 2024 here, so a two-digit year is read within 50 years of it.
TEST_F(DateTextTest, HttpDateTakesTheObsoleteFormsAndWritesTheFixedOne) {
    // The clock's 2024 plus 50 is 2074, so 74 is read as 2074, while 75 would be 51 years ahead
    // and becomes 1975. The weekday names fit the full years: 6 November is a Tuesday in 2074.
    const Written cases[] = {
        {Parts(2024, 12, 5, 17, 3, 7), "Thursday, 05-Dec-24 17:03:07 GMT"},
        {Parts(1994, 11, 6, 8, 49, 37), "Sunday, 06-Nov-94 08:49:37 GMT"},
        {Parts(2074, 11, 6, 8, 49, 37), "Tuesday, 06-Nov-74 08:49:37 GMT"},
        {Parts(1975, 11, 6, 8, 49, 37), "Thursday, 06-Nov-75 08:49:37 GMT"},
        {Parts(2024, 12, 5, 17, 3, 7), "Thu Dec  5 17:03:07 2024"},
        {Parts(1994, 11, 6, 8, 49, 37), "Sun Nov  6 08:49:37 1994"},
        {Parts(2024, 12, 25), "Wed Dec 25 00:00:00 2024"},
    };
    for (const Written& c : cases) {
        const auto parsed = DateText::ParseHttp(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
        // FormatHttp writes the fixed form whatever form was read, so the comparison is by value
        // and not by text.
        EXPECT_EQ(DateText::ParseHttp(DateText::FormatHttp(*parsed))->Ticks(), c.value.Ticks());
    }
    EXPECT_EQ(DateText::FormatHttp(*DateText::ParseHttp("Sun Nov  6 08:49:37 1994")),
              "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST_F(DateTextTest, InvariantFormRoundTripsWithTheKindTheCallerNames) {
    for (const WallCase& c : WallCases) {
        // The value is Utc, yet the text shows no kind; the parser's second argument supplies it,
        // and leaving it out gives Unspecified.
        const DateTime wall = Parts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(DateText::FormatInvariant(wall), c.invariant);
        const auto unspecified = DateText::ParseInvariant(c.invariant);
        ASSERT_TRUE(unspecified) << c.invariant;
        EXPECT_EQ(unspecified->Ticks(), wall.Ticks());
        EXPECT_EQ(unspecified->Kind(), DateTimeKind::Unspecified);
        const auto utc = DateText::ParseInvariant(c.invariant, DateTimeKind::Utc);
        ASSERT_TRUE(utc);
        EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
        const auto local = DateText::ParseInvariant(c.invariant, DateTimeKind::Local);
        ASSERT_TRUE(local);
        EXPECT_EQ(local->Ticks(), wall.Ticks());
        // Naming Local keeps the wall ticks and adds the clock's offset; nothing is shifted by two
        // hours.
        EXPECT_EQ(local->OffsetMinutes(), 120);
    }
}

TEST_F(DateTextTest, InvariantParseRejectsAnythingButTwoDigitFields) {
    // Unlike ParseGeneral, this parser neither trims blanks nor takes short fields, an AM or PM
    // mark or a missing time.
    const std::string_view bad[] = {
        "",
        "12/5/2024 19:03:07",
        "1/05/2024 19:03:07",
        "12/05/24 19:03:07",
        "12/05/2024 7:03:07",
        "12/05/2024 19:3:07",
        "12/05/2024 19:03",
        "12/05/2024",
        "12/05/2024 19:03:07 PM",
        "12/05/2024  19:03:07",
        "12/05/2024T19:03:07",
        " 12/05/2024 19:03:07",
        "12/05/2024 19:03:07 ",
        "13/05/2024 19:03:07",
        "02/30/2024 19:03:07",
        "12/05/2024 24:00:00",
        "12/05/2024 19:60:07",
        "12/05/2024 19:03:60",
        "12/05/0000 19:03:07",
        "12/05/2024 19:03:07\0"sv,
    };
    for (const std::string_view text : bad) {
        EXPECT_FALSE(DateText::ParseInvariant(text)) << "\"" << text << "\"";
    }
}

// The server-time path: an HTTP date header read as UTC, shown on a device in UTC+2.
TEST_F(DateTextTest, HttpDateShownAsLocalInvariantText) {
    const auto utc = DateText::ParseHttp("Thu, 05 Dec 2024 17:03:07 GMT");
    ASSERT_TRUE(utc);
    EXPECT_EQ(DateText::FormatInvariant(utc->ToLocalTime()), "12/05/2024 19:03:07");
}

// Whatever a parser accepts, its own formatter must write back in a form the parser reads to the same value.
TEST_F(DateTextTest, AcceptedMutationsReformatToTheSameValue) {
    // The rounds take the seeds in turn, but all four parsers see the text, so an edit that drifts
    // into another form is covered too.
    const std::string seeds[] = {"12/5/2024 7:03:07 PM", "2024-05-01T09:30:00.0000000+07:00",
                                 "Thu, 05 Dec 2024 17:03:07 GMT", "12/05/2024 19:03:07"};
    const std::string alphabet = "0123456789/:-+.TZ APMGa\t";
    // A fixed seed makes a failing round repeat. The standard fixes the output of mt19937 but not
    // that of the library's distributions, so plain remainders keep the picks the same across
    // standard libraries.
    std::mt19937 random(20241205);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[round % 4];
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        if (const auto v = DateText::ParseGeneral(text)) {
            const auto again = DateText::ParseGeneral(DateText::FormatGeneral(*v));
            ASSERT_TRUE(again) << text;
            // The general form has whole seconds, but ParseGeneral also takes ISO text with a
            // fraction, so the part below a second is taken off first: a value ending in .5 s
            // loses 5,000,000 ticks.
            EXPECT_EQ(again->Ticks(), v->Ticks() - v->Ticks() % DateTime::TicksPerSecond) << text;
        }
        if (const auto v = DateText::ParseRoundTrip(text)) {
            const auto again = DateText::ParseRoundTrip(DateText::FormatRoundTrip(*v));
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(again->Ticks(), v->Ticks()) << text;
            EXPECT_EQ(again->OffsetMinutes(), v->OffsetMinutes()) << text;
        }
        if (const auto v = DateText::ParseHttp(text)) {
            // The fixed form has one spelling per value, so the text itself must come back. At
            // most three edits cannot turn a seed into one of the older forms, which would be
            // written back differently.
            EXPECT_EQ(DateText::FormatHttp(*v), text);
        }
        if (const auto v = DateText::ParseInvariant(text)) {
            EXPECT_EQ(DateText::FormatInvariant(*v), text);
        }
    }
}

}  // namespace
}  // namespace zx
