/*
 * Keeps the one installed back end in a function-local static that starts as a do-nothing object
 * and returns to one when Install gets null, so Get can dereference the slot without a check.
 */
#include "platform/notify/LocalNotifications.h"

namespace zx {
namespace {

class NullNotifications : public LocalNotifications {
  public:
    void Schedule(const LocalNotification&) override {}
    void Cancel(int) override {}
    void ClearAll() override {}
};

std::unique_ptr<LocalNotifications>& Slot() {
    static std::unique_ptr<LocalNotifications> slot = std::make_unique<NullNotifications>();
    return slot;
}

}  // namespace

LocalNotifications& LocalNotifications::Get() {
    return *Slot();
}

void LocalNotifications::Install(std::unique_ptr<LocalNotifications> notifications) {
    Slot() = notifications ? std::move(notifications) : std::make_unique<NullNotifications>();
}

}  // namespace zx
