// Feeds arbitrary bytes to every date and time text reader; what parses must print and parse back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/DateText.h"

namespace {

// Offers the same bytes to each date format's parser, paired with its own formatter. A refused
// text is simply passed over, while an accepted one is printed, parsed again and printed once
// more, and the two printed texts must match. Comparing text instead of values means that detail
// the format itself drops does not count as a difference.
template <class Parse, class Format>
void RoundTrip(std::string_view text, Parse parse, Format format) {
    if (auto value = parse(text)) {
        std::string printed = format(*value);
        auto again = parse(printed);
        if (!again || format(*again) != printed) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip(text, zx::DateText::ParseGeneral, zx::DateText::FormatGeneral);
    RoundTrip(text, zx::DateText::ParseShortDate, zx::DateText::FormatShortDate);
    RoundTrip(text, zx::DateText::ParseRoundTrip, zx::DateText::FormatRoundTrip);
    RoundTrip(text, zx::DateText::ParseHttp, zx::DateText::FormatHttp);
    RoundTrip(
        text, [](std::string_view t) { return zx::DateText::ParseInvariant(t); },
        zx::DateText::FormatInvariant);
    return 0;
}
