// Local notifications the device shows at a set instant, by id: schedule, cancel, clear all.
#pragma once

#include <memory>
#include <string>

#include "core/DateTime.h"

namespace zx {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string message;
    DateTime at;  // an absolute instant (its UTC ticks count), so zone and daylight changes do not move it
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;

    // Replaces any notification with the same id.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    // Every notification of this app.
    virtual void ClearAll() = 0;
    // Hands what was asked since the last call to the device; back ends that work per call do nothing.
    virtual void Flush() {}
    // Called each frame while the game runs, with the UTC time now; a back end that cannot fire later by
    // itself shows what has come due.
    virtual void Poll(const DateTime& /*utcNow*/) {}

    // The installed back end; one that drops everything until something is installed.
    static LocalNotifications& Get();
    static void Install(std::unique_ptr<LocalNotifications> notifications);
};

}  // namespace zx
