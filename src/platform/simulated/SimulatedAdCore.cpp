/*
 * Simulates an ad's chance of filling, its callbacks and its full-screen display. Button presses
 * collect in actions and callbacks in pending, so neither is handled at the moment it arises.
 */
#include "platform/simulated/SimulatedAdCore.h"

#include <cmath>

namespace zx {

bool SimulatedAdCore::Fill() {
    if (settings.fill >= 1) {
        return true;
    }
    if (settings.fill <= 0) {
        return false;
    }
    // The draw lies in [0, 1), so a fill of 0.25 succeeds about one time in four.
    return std::uniform_real_distribution<double>(0, 1)(rng) < settings.fill;
}

void SimulatedAdCore::Wake() {
    screen.EnsureDriver(tick);
}

void SimulatedAdCore::RaisePending() {
    std::vector<std::function<void()>> raise;
    // An event that adds to pending does not disturb the loop; its addition waits for the next
    // call.
    raise.swap(pending);
    for (auto& event : raise) {
        event();
    }
}

void SimulatedAdCore::OpenFull(const std::string& title) {
    // A click after the network is gone finds its tick dead and does nothing.
    std::weak_ptr<std::function<void()>> weak = tick;
    auto act = [this, weak](AdAction action) {
        return [this, weak, action] {
            if (weak.lock()) {
                actions.push_back(action);
            }
        };
    };
    screen.ShowFull(title, act(AdAction::Close), act(AdAction::Click));
}

void SimulatedAdCore::ShowCountdown(double elapsed, bool rewarded) {
    double remaining = settings.adLength - elapsed;
    if (remaining > 0) {
        // Rounding up keeps 0 off the display: 0.2 seconds left still shows 1.
        screen.SetCountdown(std::to_string(static_cast<int>(std::ceil(remaining))));
    } else {
        screen.SetCountdown(rewarded ? "Reward earned" : "Ad finished");
    }
}

}  // namespace zx
