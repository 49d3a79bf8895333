#include "platform/notify/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/DataPath.h"
#include "core/InstallLayout.h"
#include "platform/SharedLibrary.h"
#include "platform/notify/NotificationText.h"

namespace zx::DesktopNotifier {
namespace {

// The hero's head stands for the game; the desktop entry is the one a package installs as zorvex.desktop.
constexpr const char* kIcon = "art/head_hero.svg";

// libnotify and the GLib calls that go with it, opened on the first notification: a run that shows none
// never loads them.
struct NotifyLibrary {
    decltype(&notify_is_initted) is_initted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_notification_new) notification_new = nullptr;
    decltype(&notify_notification_set_urgency) set_urgency = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_set_hint_string) set_hint_string = nullptr;
    decltype(&notify_get_server_caps) get_server_caps = nullptr;
    decltype(&g_list_free_full) list_free_full = nullptr;
    decltype(&g_free) free = nullptr;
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
        so.Bind("notify_notification_show", l.show);
        so.Bind("notify_notification_set_hint_string", l.set_hint_string);
        so.Bind("notify_get_server_caps", l.get_server_caps);
        // GLib comes in with libnotify, so the library's own lookup finds these too.
        so.Bind("g_error_free", l.error_free);
        so.Bind("g_object_unref", l.object_unref);
        so.Bind("g_list_free_full", l.list_free_full);
        so.Bind("g_free", l.free);
        failure = so.Error();
        return so.Ok();
    }();
    if (!opened && error) {
        *error = "no notification library: " + failure;
    }
    return opened ? &l : nullptr;
}

// Whether the service reads the body as markup (it says so among its capabilities).
bool ReadsMarkup(const NotifyLibrary& notify) {
    GList* caps = notify.get_server_caps();
    bool markup = false;
    for (GList* at = caps; at; at = at->next) {
        markup = markup || std::string_view(static_cast<const char*>(at->data)) == "body-markup";
    }
    notify.list_free_full(caps, notify.free);
    return markup;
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
    const std::string summary = NotificationText::AsUtf8(title, "title");
    std::string body = NotificationText::AsUtf8(message, "message");
    if (ReadsMarkup(*notify)) {
        body = NotificationText::EscapedMarkup(body);
    }
    // The desktop entry ties the notification to the game's menu entry (its name, icon and settings in the
    // notification centre); an installed tree's icon file is found even where no theme lists it, and a build
    // tree shows the game's own art.
    const std::string& installedIcon = InstallLayout::InstalledIcon();
    const std::string icon = installedIcon.empty() ? DataPath(kIcon) : installedIcon;
    NotifyNotification* notification = notify->notification_new(summary.c_str(), body.c_str(), icon.c_str());
    notify->set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    notify->set_hint_string(notification, "desktop-entry", InstallLayout::AppId());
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
    // Only the presence of the socket file is checked, no connection is made. The error_code
    // overload makes exists return false instead of throwing.
    return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", error);
}

}  // namespace zx::DesktopNotifier
