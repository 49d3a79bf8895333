// How a simulated ad network behaves on the desktop: how often and how fast it fills, and what the
// simulated player does with a full-screen ad.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zx {

// What the player does with the full-screen ad on screen (script command, window buttons).
enum class AdAction { Reward, Close, Finish, Skip, Fail, Click };

struct SimulatedAdSettings {
    bool supported = true;     // the secondary network's supported test
    double fill = 1;           // share of load requests that fill, 0 to 1
    double loadLatency = 0.5;  // real seconds from a load request to its answer
    double initLatency = 0.5;  // real seconds the secondary network takes to initialise
    // "watch": the player watches to the end and the ad closes; "close": the player closes it after
    // closeAfter seconds; "wait": nothing happens until the player (window or script) acts. In every mode
    // an ad on screen for adLength seconds counts as watched.
    std::string player = "watch";
    double adLength = 5;
    double closeAfter = 1;
    uint64_t seed = 1;

    // Members of `section` laid over `defaults`; unknown player modes fall back with a log line.
    static SimulatedAdSettings Read(const nlohmann::json& section, const SimulatedAdSettings& defaults);
};

}  // namespace zx
