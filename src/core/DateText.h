// Text forms of DateTime (en-US and invariant culture, ISO 8601, HTTP) and their parsers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

// Formatters write the value's own wall-clock fields (no zone conversion) except where noted. Parsers read
// only inside the given view, never throw, and return nullopt for anything malformed or out of range.
namespace zx::DateText {

// en-US general date and time, M/d/yyyy h:mm:ss tt: "12/5/2024 7:03:07 PM".
std::string FormatGeneral(const DateTime& value);
// Also takes leading zeros, AM/PM in any case, a missing seconds field, the short date alone (midnight),
// a 24-hour time without AM/PM, and the ISO 8601 round-trip form; blanks around the text are ignored.
// The result is Local in the clock's zone (an ISO text with an offset or Z is converted to it).
std::optional<DateTime> ParseGeneral(std::string_view text);

// en-US short date, M/d/yyyy: "12/5/2024".
std::string FormatShortDate(const DateTime& value);
// Month and day of one or two digits, a four-digit year; Local midnight in the clock's zone.
std::optional<DateTime> ParseShortDate(std::string_view text);

// ISO 8601 round trip, yyyy-MM-ddTHH:mm:ss.fffffff then the offset: "2024-05-01T09:30:00.0000000+07:00"
// for Local, a trailing "Z" for Utc, nothing for Unspecified.
std::string FormatRoundTrip(const DateTime& value);
// Gives back kind, offset and ticks exactly. Also takes fewer fractional digits or none, no seconds, and an
// offset written without the colon; an offset beyond ±18:00 is rejected.
std::optional<DateTime> ParseRoundTrip(std::string_view text);

// HTTP date (RFC 1123) of the UTC instant (Unspecified taken as UTC): "Thu, 05 Dec 2024 17:03:07 GMT".
std::string FormatHttp(const DateTime& value);
// That exact shape, and the two obsolete forms every HTTP recipient must take: RFC 850
// ("Thursday, 05-Dec-24 17:03:07 GMT", its two-digit year read against the clock's year) and asctime
// ("Thu Dec  5 17:03:07 2024"). English names with their usual capitals. The weekday must be the date's
// own: a mismatched one marks a damaged header. The result is Utc.
std::optional<DateTime> ParseHttp(std::string_view text);

// Invariant culture general form, MM/dd/yyyy HH:mm:ss: "12/05/2024 19:03:07".
std::string FormatInvariant(const DateTime& value);
// Strict: two digits in every field but the four-digit year. The text carries no zone, so the caller says
// what it is; Local takes the clock zone's offset at that wall time.
std::optional<DateTime> ParseInvariant(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

}  // namespace zx::DateText
