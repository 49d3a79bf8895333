#include "platform/notify/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "core/InstallLayout.h"
#include "platform/SharedLibrary.h"

namespace zx::DesktopNotifier {
namespace {

// libnotify and the GLib calls that go with it, opened on the first notification: a run that shows none
// never loads them.
struct NotifyLibrary {
    decltype(&notify_is_initted) is_initted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_notification_new) notification_new = nullptr;
    decltype(&notify_notification_set_urgency) set_urgency = nullptr;
    decltype(&notify_notification_set_hint) set_hint = nullptr;
    decltype(&g_variant_new_string) variant_new_string = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
};

const NotifyLibrary* Open(std::string* error) {
    static NotifyLibrary l;
    static std::string failure;
    static const bool opened = [] {
        SharedLibrary so("libnotify.so.4");
        so.Bind("notify_is_initted", l.is_initted);
        so.Bind("notify_init", l.init);
        so.Bind("notify_notification_new", l.notification_new);
        so.Bind("notify_notification_set_urgency", l.set_urgency);
        so.Bind("notify_notification_set_hint", l.set_hint);
        so.Bind("notify_notification_show", l.show);
        // GLib comes in with libnotify, so the library's own lookup finds these too.
        so.Bind("g_error_free", l.error_free);
        so.Bind("g_variant_new_string", l.variant_new_string);
        so.Bind("g_object_unref", l.object_unref);
        failure = so.Error();
        return so.Ok();
    }();
    if (!opened && error) {
        *error = "no notification library: " + failure;
    }
    return opened ? &l : nullptr;
}

}  // namespace

bool Post(const std::string& appName, const std::string& title, const std::string& message,
          std::string* error) {
    const NotifyLibrary* notify = Open(error);
    if (!notify) {
        return false;
    }
    if (!notify->is_initted() && !notify->init(appName.c_str())) {
        if (error) {
            *error = "no session bus";
        }
        return false;
    }
    // The desktop entry ties the notification to the game's menu entry (its name, icon and settings in the
    // notification centre); the icon file of an installed tree is found even where no theme lists it.
    const std::string& iconFile = InstallLayout::InstalledIcon();
    const char* icon = iconFile.empty() ? InstallLayout::AppId() : iconFile.c_str();
    NotifyNotification* notification = notify->notification_new(title.c_str(), message.c_str(), icon);
    notify->set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    notify->set_hint(notification, "desktop-entry", notify->variant_new_string(InstallLayout::AppId()));
    GError* failure = nullptr;
    const bool shown = notify->show(notification, &failure);
    if (!shown && error) {
        *error = failure && failure->message ? failure->message : "the notification service did not answer";
    }
    if (failure) {
        notify->error_free(failure);
    }
    notify->object_unref(notification);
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
