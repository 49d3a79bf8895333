// Shows one notification now through the freedesktop notification service on the session bus (libnotify).
#pragma once

#include <string>

namespace zx::DesktopNotifier {

// False, with the reason, when there is no session bus or no notification service answers.
bool Post(const std::string& appName, const std::string& title, const std::string& message,
          std::string* error = nullptr);
// Whether this session names a session bus at all (its address, or the user's bus socket).
bool SessionBusReachable();

}  // namespace zx::DesktopNotifier
