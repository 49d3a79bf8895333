// A browser page has no freedesktop notification service: nothing is shown, and the caller is told why.
#include "platform/notify/DesktopNotifier.h"

namespace zx::DesktopNotifier {

bool Post(const std::string&, const std::string&, const std::string&, std::string* error) {
    if (error) {
        *error = "a browser page has no desktop notification service";
    }
    return false;
}

bool SessionBusReachable() {
    return false;
}

}  // namespace zx::DesktopNotifier
