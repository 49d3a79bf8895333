// Which addresses the desktop hands to the system: https only, with no control characters or spaces, so
// that nothing read from a download can make the opener do anything but show a web page.
#pragma once

#include <string>

namespace zx::DesktopAddress {

bool IsOpenable(const std::string& url);
// Starts `xdg-open url` directly (no shell) and does not wait for it; false when it could not start.
bool Open(const std::string& url);

}  // namespace zx::DesktopAddress
