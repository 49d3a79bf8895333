// Which addresses the desktop hands to the system: https only, with no control characters or spaces, so
// that nothing read from a download can make the opener do anything but show a web page.
#pragma once

#include <functional>
#include <string>

namespace zx::DesktopAddress {

bool IsOpenable(const std::string& url);
// Starts `xdg-open url` directly (no shell) and does not wait for it. `done` runs on the main loop with
// whether xdg-open ended well (exit status 0); at once with false when it was refused or could not start.
void Open(const std::string& url, std::function<void(bool opened)> done);

}  // namespace zx::DesktopAddress
