// What both simulated ad networks share: settings and random fill, the overlay they draw, the tick that
// drives them, and the player's actions and the events that wait for the next tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/simulated/SimulatedAdScreen.h"
#include "platform/simulated/SimulatedAdSettings.h"

namespace zx {

struct SimulatedAdCore {
    SimulatedAdCore(const SimulatedAdSettings& s, uint64_t seed, std::string network)
        : settings(s), rng(seed), screen(std::move(network)) {}

    SimulatedAdSettings settings;
    std::mt19937_64 rng;
    SimulatedAdScreen screen;
    std::shared_ptr<std::function<void()>> tick;
    std::vector<AdAction> actions;               // the player's, taken by the next tick
    std::vector<std::function<void()>> pending;  // events to raise on the next tick

    // Whether a load fills, by the settings' share.
    bool Fill();
    // Makes sure the tick runs every frame.
    void Wake();
    // Raises what was queued before this tick; what those events queue waits for the next one.
    void RaisePending();
    // Puts up the full-screen ad; its close button and a tap on it queue actions for the next tick.
    void OpenFull(const std::string& title);
    // The countdown over an ad `elapsed` seconds into its play; at the end a rewarded video says the
    // reward is earned, an interstitial only that it is over.
    void ShowCountdown(double elapsed, bool rewarded);
};

}  // namespace zx
