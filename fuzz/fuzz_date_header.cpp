// Feeds arbitrary bytes as a response's header lines to the header reader and the time manager: a "date"
// field in the fixed form that parses must print back as sent (one in an obsolete form prints in the fixed
// form, which reads back as the same instant), and the date fields it gives must be a real local date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/DateText.h"
#include "core/Log.h"
#include "platform/net/HttpHeaders.h"
#include "services/daily/TimeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zx::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    zx::WebResponse response;
    response.ok = true;
    // Split as the transfer hands lines over: each up to and with its line feed.
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        if (auto field = zx::HttpHeaders::ParseLine(line)) {
            response.headers.push_back(std::move(*field));
        }
    }
    const auto header = response.Header("date");
    const auto parsed = header ? zx::DateText::ParseHttp(*header) : std::nullopt;
    if (parsed && zx::DateText::FormatHttp(*parsed) != *header) {
        const bool fixedForm = header->size() == 29 && (*header)[3] == ',';
        const auto again = zx::DateText::ParseHttp(zx::DateText::FormatHttp(*parsed));
        if (fixedForm || !again || again->Ticks() != parsed->Ticks()) {
            std::abort();
        }
    }
    zx::TimeManager time;
    time.TakeFetchedDate(response);
    if (parsed != std::nullopt) {
        if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
            time._timeData.size() != 19) {
            std::abort();
        }
    } else if (time.month != 0 || !time._timeData.empty()) {
        std::abort();
    }
    return 0;
}
