// What an ad network has on screen right now, for the state dump and the ad script command.
#pragma once

#include <string>

namespace zx {

struct AdScreenState {
    std::string fullScreen;  // "interstitial", "rewarded", or empty when no full-screen ad is up
    std::string text;        // what the full-screen ad says now (its countdown, then how it ended)
    bool banner = false;
};

}  // namespace zx
