// Formats and parses DateTime text by hand, so no locale, stream state or exception is involved.
#include "core/DateText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "core/Clock.h"

namespace zx::DateText {

namespace {

// Indexed by DateTime::DayOfWeek, so Sunday must stay first. FormatHttp prints from this table,
// and ParseFixdate and ParseAsctime compare the index they find in it with the weekday of the
// date.
constexpr std::array<std::string_view, 7> DayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> FullDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};
// January is index 0 while DateTime counts months from 1, so FormatHttp subtracts 1 and the HTTP
// parsers add 1.
constexpr std::array<std::string_view, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A plain range test takes any char value. A byte outside ASCII may be negative as a char, which
// std::isdigit does not accept.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A cursor over the view: every read checks the end first.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // The '\0' at the end is neither a digit, a blank nor a letter, so callers can test the result
    // without asking AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // Moves on only when the character matches, so a caller can probe for an optional one, such as
    // the ':' before the seconds, and carry on from the same place if it is absent.
    bool Char(char c) {
        if (AtEnd() || text_[pos_] != c) {
            return false;
        }
        ++pos_;
        return true;
    }

    // minDigits to maxDigits digits, and no digit right after them (so "123" is never read as "12").
    std::optional<int> Number(int minDigits, int maxDigits) {
        // A failed read does not put the cursor back: digits already taken stay taken. Callers
        // therefore give up after nullopt or, as ReadOffset does, try on a copy. The value has no
        // overflow check; the calls here ask for four digits at most.
        int value = 0;
        int count = 0;
        while (count < maxDigits && !AtEnd() && IsDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (count < minDigits || (!AtEnd() && IsDigit(text_[pos_]))) {
            return std::nullopt;
        }
        return value;
    }

    int SkipBlanks() {
        int count = 0;
        while (!AtEnd() && IsBlank(text_[pos_])) {
            ++pos_;
            ++count;
        }
        return count;
    }

    // One of the names, exact case; its index.
    template <size_t N>
    std::optional<int> Name(const std::array<std::string_view, N>& names) {
        // Matches a prefix and takes the first name that fits, so no name in a table may begin
        // with an earlier one. What follows the name is left to the caller: "Thursday" matches
        // "Thu" here, and the layout read next rejects the 'r'.
        const std::string_view rest = text_.substr(pos_);
        for (size_t i = 0; i < N; ++i) {
            if (rest.substr(0, names[i].size()) == names[i]) {
                pos_ += names[i].size();
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Numbers as read from the text, not yet checked against the calendar: 13/45/2024 gets this far
// and is refused later by DateTime::FromParts.
struct Date {
    int year;
    int month;
    int day;
};

// Fixed-width numbers laid out as in "dddd-dd-ddTdd:dd": each run of 'd' is a number of exactly that many
// digits, every other character must stand as it is. The N numbers in order, or nullopt at any mismatch.
template <size_t N>
std::optional<std::array<int, N>> ReadLayout(Reader& reader, std::string_view layout) {
    std::array<int, N> values{};
    size_t count = 0;
    for (size_t i = 0; i < layout.size();) {
        // Since 'd' marks a digit, a layout cannot ask for a literal lowercase 'd'. Literals such
        // as ", " and " GMT" go through this branch one character at a time.
        if (layout[i] != 'd') {
            if (!reader.Char(layout[i])) {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        // A run that ends the layout has no next character to find, so npos is cut down to the
        // layout's size. In "dd:dd" the second run starts at 3 and ends at 5, giving two digits.
        const size_t end = std::min(layout.find_first_not_of('d', i), layout.size());
        const int digits = static_cast<int>(end - i);
        const auto value = reader.Number(digits, digits);
        // The count is tested before the store below, so a layout with more runs than N fails
        // instead of writing past the array. The test after the loop catches a layout with fewer.
        if (!value || count == N) {
            return std::nullopt;
        }
        values[count++] = *value;
        i = end;
    }
    if (count != N) {
        return std::nullopt;
    }
    return values;
}

// M/d/yyyy with one- or two-digit month and day.
std::optional<Date> ReadUsDate(Reader& reader) {
    const auto month = reader.Number(1, 2);
    if (!month || !reader.Char('/')) {
        return std::nullopt;
    }
    const auto day = reader.Number(1, 2);
    if (!day || !reader.Char('/')) {
        return std::nullopt;
    }
    const auto year = reader.Number(4, 4);
    if (!year) {
        return std::nullopt;
    }
    return Date{*year, *month, *day};
}

// The zero defaults matter: ParseGeneral returns midnight for a date without a time, and
// ReadUsTime leaves the second at 0 when the text has none.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// h:mm[:ss] then an optional AM/PM; hours 1-12 with the designator, 0-23 without.
std::optional<TimeOfDay> ReadUsTime(Reader& reader) {
    TimeOfDay time;
    const auto hour = reader.Number(1, 2);
    if (!hour || !reader.Char(':')) {
        return std::nullopt;
    }
    const auto minute = reader.Number(1, 2);
    if (!minute) {
        return std::nullopt;
    }
    time.minute = *minute;
    if (reader.Char(':')) {
        const auto second = reader.Number(1, 2);
        if (!second) {
            return std::nullopt;
        }
        time.second = *second;
    }
    reader.SkipBlanks();
    // At the end of the text this is '\0', which selects the 24-hour branch. Any other leftover
    // character does too, and ParseGeneral then rejects the text because the reader is not at its
    // end.
    const char first = ToUpper(reader.Peek());
    if (first == 'A' || first == 'P') {
        reader.Char(reader.Peek());
        if (ToUpper(reader.Peek()) != 'M') {
            return std::nullopt;
        }
        reader.Char(reader.Peek());
        if (*hour < 1 || *hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM
        // gives 12 and 7 PM gives 19.
        time.hour = *hour % 12 + (first == 'P' ? 12 : 0);
    } else {
        if (*hour > 23) {
            return std::nullopt;
        }
        time.hour = *hour;
    }
    if (time.minute > 59 || time.second > 59) {
        return std::nullopt;
    }
    return time;
}

// ±HH:MM or ±HHMM, in minutes.
std::optional<int> ReadOffset(Reader& reader) {
    int sign = 1;
    if (reader.Char('-')) {
        sign = -1;
    } else if (!reader.Char('+')) {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    // The four-digit form is tried on a copy, because on "07:00" it takes two digits before it
    // fails. The original reader still stands at the first digit for the "dd:dd" layout. With
    // "0730" the copy succeeds, replaces the reader, and 730 splits into 7 and 30.
    Reader compact = reader;
    if (const auto hhmm = compact.Number(4, 4)) {
        reader = compact;
        hours = *hhmm / 100;
        minutes = *hhmm % 100;
    } else {
        const auto parts = ReadLayout<2>(reader, "dd:dd");
        if (!parts) {
            return std::nullopt;
        }
        hours = (*parts)[0];
        minutes = (*parts)[1];
    }
    if (minutes > 59) {
        return std::nullopt;
    }
    const int offset = hours * 60 + minutes;
    // Checked before the sign is applied, so the limit holds both ways: 18:00 is 1080 minutes and
    // passes, 18:01 is 1081 and does not.
    if (offset > DateTime::MaxOffsetMinutes) {
        return std::nullopt;
    }
    return sign * offset;
}

// The formatted text has to stay under 64 characters, terminator included. The longest one built
// here, the HTTP date, has 29. A length of zero or an error from snprintf gives an empty string.
std::string Printed(const char* format, auto... args) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, args...);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

}  // namespace

std::string FormatGeneral(const DateTime& value) {
    // Both midnight and noon show as 12: hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    const int hour12 = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
    return Printed("%d/%d/%04d %d:%02d:%02d %s", value.Month(), value.Day(), value.Year(), hour12,
                   value.Minute(), value.Second(), value.Hour() < 12 ? "AM" : "PM");
}

std::optional<DateTime> ParseGeneral(std::string_view text) {
    text = TrimBlanks(text);
    // A dash at index 4 can only follow a four-digit year, as in "2024-05-01T09:30". The US form
    // has no dashes at all, so this one character picks the parser.
    if (text.size() > 4 && text[4] == '-') {
        const auto iso = ParseRoundTrip(text);
        if (!iso) {
            return std::nullopt;
        }
        // ToLocalTime would take an Unspecified value as UTC and shift it. Text without a zone is
        // meant as local wall time here, so 09:30 stays 09:30 and only gains the zone's offset.
        if (iso->Kind() == DateTimeKind::Unspecified) {
            return DateTime::LocalFromWallTicks(iso->Ticks());
        }
        return iso->ToLocalTime();
    }
    Reader reader(text);
    const auto date = ReadUsDate(reader);
    if (!date) {
        return std::nullopt;
    }
    TimeOfDay time;
    if (!reader.AtEnd()) {
        // At least one blank must separate date and time, so "12/5/2024x" and "12/5/2024/7:03"
        // fail here.
        if (reader.SkipBlanks() == 0) {
            return std::nullopt;
        }
        const auto read = ReadUsTime(reader);
        if (!read || !reader.AtEnd()) {
            return std::nullopt;
        }
        time = *read;
    }
    return DateTime::FromParts(date->year, date->month, date->day, time.hour, time.minute, time.second, 0,
                               DateTimeKind::Local);
}

std::string FormatShortDate(const DateTime& value) {
    return Printed("%d/%d/%04d", value.Month(), value.Day(), value.Year());
}

std::optional<DateTime> ParseShortDate(std::string_view text) {
    Reader reader(TrimBlanks(text));
    const auto date = ReadUsDate(reader);
    if (!date || !reader.AtEnd()) {
        return std::nullopt;
    }
    return DateTime::FromParts(date->year, date->month, date->day, 0, 0, 0, 0, DateTimeKind::Local);
}

namespace {

// value in decimal, zero-padded to at least width digits, as "%0*d" writes a non-negative number. Not
// through printf: the registry of reminders formats dozens of dates at every launch, and printf costs more
// than the rest of it.
void AppendPadded(std::string& text, int64_t value, int width) {
    // Twenty characters hold any int64_t, sign included. A value longer than width is written
    // whole, since the padding count is held at zero; 500 at width 7 becomes "0000500".
    std::array<char, 20> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const int count = int(end - digits.data());
    text.append(size_t(std::max(width - count, 0)), '0');
    text.append(digits.data(), size_t(count));
}

}  // namespace

std::string FormatRoundTrip(const DateTime& value) {
    // Wall ticks left over after whole seconds, 0 to 9,999,999, hence the seven digits written
    // below.
    const int64_t fraction = value.Ticks() % DateTime::TicksPerSecond;
    std::string text;
    // The longest form, with a numeric offset, is exactly 33 characters.
    text.reserve(33);
    AppendPadded(text, value.Year(), 4);
    text += '-';
    AppendPadded(text, value.Month(), 2);
    text += '-';
    AppendPadded(text, value.Day(), 2);
    text += 'T';
    AppendPadded(text, value.Hour(), 2);
    text += ':';
    AppendPadded(text, value.Minute(), 2);
    text += ':';
    AppendPadded(text, value.Second(), 2);
    text += '.';
    AppendPadded(text, fraction, 7);
    if (value.Kind() == DateTimeKind::Utc) {
        text += 'Z';
    } else if (value.Kind() == DateTimeKind::Local) {
        const int offset = value.OffsetMinutes();
        // Splitting the magnitude keeps the sign out of the division: -210 gives '-', 3 and 30,
        // written "-03:30". A Local value at offset 0 is written "+00:00" rather than 'Z', so
        // parsing it gives Local back.
        const int magnitude = offset < 0 ? -offset : offset;
        text += offset < 0 ? '-' : '+';
        AppendPadded(text, magnitude / 60, 2);
        text += ':';
        AppendPadded(text, magnitude % 60, 2);
    }
    return text;
}

std::optional<DateTime> ParseRoundTrip(std::string_view text) {
    Reader reader(text);
    const auto fields = ReadLayout<5>(reader, "dddd-dd-ddTdd:dd");
    if (!fields) {
        return std::nullopt;
    }
    const auto [year, month, day, hour, minute] = *fields;
    int second = 0;
    int64_t fractionTicks = 0;
    if (reader.Char(':')) {
        const auto seconds = reader.Number(2, 2);
        if (!seconds) {
            return std::nullopt;
        }
        second = *seconds;
        if (reader.Char('.')) {
            int digits = 0;
            // Digits build the fraction in ticks, and the loop after the check scales a short one
            // up: ".5" reads as 5 and, multiplied by ten six times, becomes 5,000,000 ticks, half
            // a second. A dot without digits or with an eighth digit is rejected.
            while (digits < 7 && IsDigit(reader.Peek())) {
                fractionTicks = fractionTicks * 10 + (reader.Peek() - '0');
                reader.Char(reader.Peek());
                ++digits;
            }
            if (digits == 0 || IsDigit(reader.Peek())) {
                return std::nullopt;
            }
            for (; digits < 7; ++digits) {
                fractionTicks *= 10;
            }
        }
    }
    // Built as Unspecified so the clock's zone is not consulted; this step only checks the fields
    // and turns them into wall ticks. The kind and offset come from the end of the text.
    const auto wall = DateTime::FromParts(year, month, day, hour, minute, second);
    if (!wall) {
        return std::nullopt;
    }
    const int64_t ticks = wall->Ticks() + fractionTicks;
    if (reader.AtEnd()) {
        return DateTime::FromTicks(ticks, DateTimeKind::Unspecified);
    }
    if (reader.Char('Z')) {
        return reader.AtEnd() ? DateTime::FromTicks(ticks, DateTimeKind::Utc) : std::nullopt;
    }
    const auto offset = ReadOffset(reader);
    if (!offset || !reader.AtEnd()) {
        return std::nullopt;
    }
    // The ticks stay wall ticks and the text's own offset goes beside them. Looking the offset up
    // in the clock's zone could change the instant, for example in an hour repeated when clocks
    // are set back.
    return DateTime::FromTicks(ticks, DateTimeKind::Local, *offset);
}

std::string FormatHttp(const DateTime& value) {
    const DateTime utc = DateTime::FromTicks(value.UtcTicks(), DateTimeKind::Utc).value_or(DateTime());
    const std::string_view day = DayNames[static_cast<size_t>(utc.DayOfWeek())];
    const std::string_view month = MonthNames[static_cast<size_t>(utc.Month() - 1)];
    // The precision in "%.3s" bounds each name to three characters, so printf does not depend on a
    // terminator behind the string_view.
    return Printed("%.3s, %02d %.3s %04d %02d:%02d:%02d GMT", day.data(), utc.Day(), month.data(), utc.Year(),
                   utc.Hour(), utc.Minute(), utc.Second());
}

namespace {

std::optional<DateTime> HttpDate(int year, int month, int day, const std::array<int, 3>& time, int weekday) {
    const auto parsed =
        DateTime::FromParts(year, month, day, time[0], time[1], time[2], 0, DateTimeKind::Utc);
    // 5 December 2024 is a Thursday, index 4, so the same date labelled "Fri" (5) is refused.
    if (!parsed || parsed->DayOfWeek() != weekday) {
        return std::nullopt;
    }
    return parsed;
}

// "Thu, 05 Dec 2024 17:03:07 GMT"
std::optional<DateTime> ParseFixdate(std::string_view text) {
    Reader reader(text);
    const auto weekday = reader.Name(DayNames);
    // Each step runs only if the one before it succeeded, so a value in time means that weekday,
    // day, month and year are all set and may be dereferenced below. The other two HTTP parsers
    // chain their steps the same way.
    const auto day = weekday ? ReadLayout<1>(reader, ", dd ") : std::nullopt;
    const auto month = day ? reader.Name(MonthNames) : std::nullopt;
    const auto year = month ? ReadLayout<1>(reader, " dddd ") : std::nullopt;
    const auto time = year ? ReadLayout<3>(reader, "dd:dd:dd GMT") : std::nullopt;
    if (!time || !reader.AtEnd()) {
        return std::nullopt;
    }
    return HttpDate((*year)[0], *month + 1, (*day)[0], *time, *weekday);
}

// "Thursday, 05-Dec-24 17:03:07 GMT". A two-digit year more than 50 years ahead of the clock's is the
// latest past year with those digits.
std::optional<DateTime> ParseRfc850(std::string_view text) {
    Reader reader(text);
    const auto weekday = reader.Name(FullDayNames);
    const auto day = weekday ? ReadLayout<1>(reader, ", dd-") : std::nullopt;
    const auto month = day ? reader.Name(MonthNames) : std::nullopt;
    const auto shortYear = month ? ReadLayout<1>(reader, "-dd ") : std::nullopt;
    const auto time = shortYear ? ReadLayout<3>(reader, "dd:dd:dd GMT") : std::nullopt;
    if (!time || !reader.AtEnd()) {
        return std::nullopt;
    }
    const int now = Clock::UtcNow().Year();
    // Places the two digits in the clock's century, then moves the year by a century if needed so
    // that it lies from 49 years back to 50 ahead. With a clock in 2024, "74" stays 2074 and "99"
    // becomes 1999; with one in 2080, "10" becomes 2110.
    int year = now - now % 100 + (*shortYear)[0];
    if (year > now + 50) {
        year -= 100;
    } else if (year <= now - 50) {
        year += 100;
    }
    return HttpDate(year, *month + 1, (*day)[0], *time, *weekday);
}

// "Thu Dec  5 17:03:07 2024": C's asctime, the day of the month padded with a blank.
std::optional<DateTime> ParseAsctime(std::string_view text) {
    Reader reader(text);
    const auto weekday = reader.Name(DayNames);
    const auto month = weekday && reader.Char(' ') ? reader.Name(MonthNames) : std::nullopt;
    std::optional<int> day;
    if (month && reader.Char(' ')) {
        // A second blank means a padded day, so exactly one digit must follow; otherwise two are
        // required. "Dec  5" and "Dec 15" pass, while "Dec 5" and "Dec  15" fail.
        day = reader.Char(' ') ? reader.Number(1, 1) : reader.Number(2, 2);
    }
    const auto rest = day && reader.Char(' ') ? ReadLayout<4>(reader, "dd:dd:dd dddd") : std::nullopt;
    if (!rest || !reader.AtEnd()) {
        return std::nullopt;
    }
    // The year comes last in this form, so it is the fourth number of the layout.
    return HttpDate((*rest)[3], *month + 1, *day, {(*rest)[0], (*rest)[1], (*rest)[2]}, *weekday);
}

}  // namespace

std::optional<DateTime> ParseHttp(std::string_view text) {
    // Each parser starts its own Reader on the whole text, so a failed attempt leaves nothing
    // behind for the next one.
    if (auto fixdate = ParseFixdate(text)) {
        return fixdate;
    }
    if (auto rfc850 = ParseRfc850(text)) {
        return rfc850;
    }
    return ParseAsctime(text);
}

std::string FormatInvariant(const DateTime& value) {
    return Printed("%02d/%02d/%04d %02d:%02d:%02d", value.Month(), value.Day(), value.Year(), value.Hour(),
                   value.Minute(), value.Second());
}

std::optional<DateTime> ParseInvariant(std::string_view text, DateTimeKind kind) {
    Reader reader(text);
    // Blanks are not trimmed, so a leading or trailing one fails. The layout puts the month first,
    // and FromParts still has to accept the numbers as a real date.
    const auto fields = ReadLayout<6>(reader, "dd/dd/dddd dd:dd:dd");
    if (!fields || !reader.AtEnd()) {
        return std::nullopt;
    }
    const auto [month, day, year, hour, minute, second] = *fields;
    return DateTime::FromParts(year, month, day, hour, minute, second, 0, kind);
}

}  // namespace zx::DateText
