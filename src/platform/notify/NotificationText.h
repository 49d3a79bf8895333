// A notification's title and body as the notification service must get them: UTF-8, and the body escaped
// when the service reads it as markup.
#pragma once

#include <string>
#include <string_view>

namespace zx::NotificationText {

// '&', '<' and '>' as entities, so a body shows as written on a service that reads markup.
std::string EscapedMarkup(std::string_view text);
// The text itself when it is UTF-8; else repaired (invalid bytes as U+FFFD) with a log line naming `what`.
std::string AsUtf8(std::string_view text, std::string_view what);

}  // namespace zx::NotificationText
