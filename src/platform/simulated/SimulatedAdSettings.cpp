/*
 * Reads a network's settings from a JSON section over given defaults, and brings numbers that are
 * out of range back to ones the simulation can use.
 */
#include "platform/simulated/SimulatedAdSettings.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/device/DeviceSettings.h"

namespace zx {

SimulatedAdSettings SimulatedAdSettings::Read(const nlohmann::json& section,
                                              const SimulatedAdSettings& defaults) {
    using namespace DeviceSettings;
    SimulatedAdSettings s = defaults;
    s.supported = GetBool(section, "supported", s.supported);
    // A share of 1.5 becomes 1, and -0.2 becomes 0.
    s.fill = std::clamp(GetNumber(section, "fill", s.fill), 0.0, 1.0);
    // Here and below a negative time becomes 0, which makes the step due at the next tick.
    s.loadLatency = std::max(0.0, GetNumber(section, "loadLatency", s.loadLatency));
    s.initLatency = std::max(0.0, GetNumber(section, "initLatency", s.initLatency));
    s.adLength = std::max(0.0, GetNumber(section, "adLength", s.adLength));
    s.closeAfter = std::max(0.0, GetNumber(section, "closeAfter", s.closeAfter));
    // Whole numbers up to 2^53 read exactly as doubles; anything larger cannot be cast to a seed.
    s.seed =
        static_cast<uint64_t>(GetNumber(section, "seed", static_cast<double>(s.seed), 0, 9007199254740992.0));
    std::string player = GetText(section, "player", s.player);
    // The match is exact, so "Watch" is refused and the mode from the defaults stays.
    if (player == "watch" || player == "close" || player == "wait") {
        s.player = player;
    } else {
        Log::Info("settings: ad player '" + player + "' is not watch, close or wait; " + s.player + " used");
    }
    return s;
}

}  // namespace zx
