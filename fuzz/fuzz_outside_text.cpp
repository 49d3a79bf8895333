// Feeds arbitrary bytes as the texts the game passes on to other programs: a notification's title and body
// (repaired UTF-8, escaped markup) and the game's path in a reminder unit (quoted as systemd reads it, or
// refused). What comes out must be what the other side takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Log.h"
#include "core/Utf8.h"
#include "platform/notify/NotificationText.h"
#include "platform/notify/UserTimers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zx::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string repaired = zx::Utf8::Repaired(text);
    if (!zx::Utf8::IsValid(repaired) || (zx::Utf8::IsValid(text) && repaired != text)) {
        std::abort();
    }
    std::string body = zx::NotificationText::EscapedMarkup(repaired);
    if (body.find_first_of("<>") != std::string::npos) {
        std::abort();
    }
    for (size_t at = body.find('&'); at != std::string::npos; at = body.find('&', at + 1)) {
        std::string_view rest = std::string_view(body).substr(at);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;")) {
            std::abort();
        }
    }

    // Inside its quotes the program's path holds nothing systemd would unquote, expand or refuse, except
    // the doubled percent sign it reads as one.
    if (auto quoted = zx::UserTimers::QuotedProgram(text)) {
        std::string_view inner = std::string_view(*quoted).substr(1, quoted->size() - 2);
        if (quoted->front() != '"' || quoted->back() != '"' ||
            inner.find_first_of("\"'\\\n\r") != inner.npos) {
            std::abort();
        }
        std::string unescaped;
        for (size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '%' && (i + 1 >= inner.size() || inner[++i] != '%')) {
                std::abort();
            }
            unescaped += inner[i];
        }
        if (unescaped != text) {
            std::abort();
        }
    }
    return 0;
}
