/*
 * Routes each reminder down one of two paths, fixed at construction by managerReachable_. With a
 * manager, Schedule and Cancel edit unit files through timers_, and Flush makes systemd take up
 * the changes. Without one, reminders wait in scheduled_ until Poll finds them due and hands them
 * to post_.
 */
#include "platform/notify/DesktopNotifications.h"

#include "core/Log.h"

namespace zx {

DesktopNotifications::DesktopNotifications(UserTimers timers, bool managerReachable, Poster post)
    : timers_(std::move(timers)), managerReachable_(managerReachable), post_(std::move(post)) {
    if (!managerReachable_) {
        Log::Info("reminders: no user systemd instance; reminders are not shown while the game is closed");
    }
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    scheduled_[notification.id] = notification;
    if (managerReachable_) {
        timers_.Write(notification);
    }
}

void DesktopNotifications::Cancel(int id) {
    scheduled_.erase(id);
    if (managerReachable_) {
        timers_.Remove(id);
    }
}

void DesktopNotifications::ClearAll() {
    scheduled_.clear();
    // Timers an earlier run left go too, also when no manager listens now.
    timers_.RemoveAll();
}

void DesktopNotifications::Poll(const DateTime& utcNow) {
    if (managerReachable_ || !post_) {
        return;
    }
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->second.at.UtcTicks() > utcNow.UtcTicks()) {
            ++it;
            continue;
        }
        if (!post_(it->second.title, it->second.message)) {
            Log::Info("reminders: reminder " + std::to_string(it->first) + " could not be shown");
        }
        // Erased whether or not it was shown, so a failing post is tried and logged once instead
        // of on every Poll.
        it = scheduled_.erase(it);
    }
}

void DesktopNotifications::Flush() {
    if (managerReachable_) {
        timers_.Apply();
    }
}

}  // namespace zx
