// The scene object that owns the reminders: at each launch it cancels them all and schedules the day's set.
// One live instance survives scene changes; a later copy destroys itself.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace zx {

class NotificationController : public Behaviour {
  public:
    static NotificationController* Ins;

    // Set by the scene's builder: the four message texts, and whether the player wants reminders at all
    // (off: the launch only clears what an earlier run scheduled).
    std::vector<std::string> lstNoti;
    bool isRemindersOn = true;

    void Awake() override;
    void Start() override;
    // Hands the time to the device's notifications, so a back end that cannot fire later shows what is due.
    void Update() override;
    void OnDestroy() override;
};

}  // namespace zx
