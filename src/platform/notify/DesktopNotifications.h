// The desktop's local notifications: each one a user systemd timer that runs the game's `--remind` entry
// point at its instant, so it reaches a player whose game is closed; `--remind` shows it through the
// freedesktop notification service. Without a user systemd instance nothing can fire while the game is
// closed: the back end says so once in the log, keeps the schedule in memory and shows each reminder that
// comes due while the game runs.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/notify/LocalNotifications.h"
#include "platform/notify/UserTimers.h"

namespace zx {

class DesktopNotifications : public LocalNotifications {
  public:
    // Shows one notification now; false when it could not.
    using Poster = std::function<bool(const std::string& title, const std::string& message)>;

    DesktopNotifications(UserTimers timers, bool managerReachable, Poster post);

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void ClearAll() override;
    void Flush() override;
    void Poll(const DateTime& utcNow) override;

    const std::map<int, LocalNotification>& Scheduled() const { return scheduled_; }

  private:
    UserTimers timers_;
    bool managerReachable_;
    Poster post_;
    std::map<int, LocalNotification> scheduled_;
};

}  // namespace zx
