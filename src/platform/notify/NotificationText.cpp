/*
 * Readies notification text for the service: repairs text that is not UTF-8 and escapes a body
 * that will be read as markup.
 */
#include "platform/notify/NotificationText.h"

#include "core/Log.h"
#include "core/Utf8.h"

namespace zx::NotificationText {

std::string EscapedMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each input byte is looked at once, so an entity already in the text is escaped too and
        // shows as typed: "&lt;" becomes "&amp;lt;".
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string AsUtf8(std::string_view text, std::string_view what) {
    if (Utf8::IsValid(text)) {
        return std::string(text);
    }
    Log::Info("reminder: the " + std::string(what) + " is not UTF-8; its stray bytes are shown as U+FFFD");
    return Utf8::Repaired(text);
}

}  // namespace zx::NotificationText
