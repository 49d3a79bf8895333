// Local notifications that only remember: what is scheduled now, and every call in the order it came.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/notify/LocalNotifications.h"

namespace zx {

class RecordingNotifications : public LocalNotifications {
  public:
    struct Call {
        std::string kind;  // "schedule", "cancel", "clear" or "flush"
        int id = 0;        // schedule and cancel only
    };

    void Schedule(const LocalNotification& notification) override {
        scheduled[notification.id] = notification;
        calls.push_back({"schedule", notification.id});
    }
    void Cancel(int id) override {
        scheduled.erase(id);
        calls.push_back({"cancel", id});
    }
    void ClearAll() override {
        scheduled.clear();
        calls.push_back({"clear", 0});
    }
    void Flush() override { calls.push_back({"flush", 0}); }

    int CountCalls(const std::string& kind) const {
        int count = 0;
        for (const Call& call : calls) {
            count += call.kind == kind;
        }
        return count;
    }

    std::map<int, LocalNotification> scheduled;
    std::vector<Call> calls;
};

}  // namespace zx
