#include "platform/notify/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

namespace zx::DesktopNotifier {

bool Post(const std::string& appName, const std::string& title, const std::string& message,
          std::string* error) {
    if (!notify_is_initted() && !notify_init(appName.c_str())) {
        if (error) {
            *error = "no session bus";
        }
        return false;
    }
    NotifyNotification* notification = notify_notification_new(title.c_str(), message.c_str(), nullptr);
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    GError* failure = nullptr;
    const bool shown = notify_notification_show(notification, &failure);
    if (!shown && error) {
        *error = failure && failure->message ? failure->message : "the notification service did not answer";
    }
    if (failure) {
        g_error_free(failure);
    }
    g_object_unref(G_OBJECT(notification));
    return shown;
}

bool SessionBusReachable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", error);
}

}  // namespace zx::DesktopNotifier
