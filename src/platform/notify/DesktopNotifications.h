// The desktop's local notifications: each one a user systemd timer that runs the game's `--remind` entry
// point at its instant, so it reaches a player whose game is closed; `--remind` shows it through the
// freedesktop notification service. Without a user systemd instance nothing can fire later: the back end
// says so once in the log and keeps the schedule in memory only.
#pragma once

#include <map>

#include "platform/notify/LocalNotifications.h"
#include "platform/notify/UserTimers.h"

namespace zx {

class DesktopNotifications : public LocalNotifications {
  public:
    DesktopNotifications(UserTimers timers, bool managerReachable);

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void ClearAll() override;
    void Flush() override;

    const std::map<int, LocalNotification>& Scheduled() const { return scheduled_; }

  private:
    UserTimers timers_;
    bool managerReachable_;
    std::map<int, LocalNotification> scheduled_;
};

}  // namespace zx
