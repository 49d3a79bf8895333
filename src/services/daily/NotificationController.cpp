/*
 * Drives the reminders from the scene: Awake claims the single Ins slot, Start rebuilds or clears
 * the schedule, and Update keeps polling the notifications with UTC time.
 */
#include "services/daily/NotificationController.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/notify/LocalNotifications.h"
#include "services/daily/AlarmManager.h"

namespace zx {

NotificationController* NotificationController::Ins = nullptr;

void NotificationController::Awake() {
    if (Ins && Ins != this) {
        Engine::Get().Destroy(gameObject);
        return;
    }
    Ins = this;
    Engine::Get().DontDestroyOnLoad(gameObject);
}

void NotificationController::Start() {
    // A duplicate left Ins to the first instance in Awake and must not touch the schedule.
    if (Ins != this) {
        return;
    }
    if (!isRemindersOn) {
        Log::Info("reminders: switched off in the settings");
        AlarmManager::AllUnRegister();
        return;
    }
    AlarmManager::RegisterAlarm();
}

void NotificationController::Update() {
    if (Ins == this) {
        LocalNotifications::Get().Poll(Clock::UtcNow());
    }
}

void NotificationController::OnDestroy() {
    // A duplicate being destroyed must not clear the live instance's pointer.
    if (Ins == this) {
        Ins = nullptr;
    }
}

}  // namespace zx
