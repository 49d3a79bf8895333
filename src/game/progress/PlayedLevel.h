// What the level hub knows of the level on screen, whichever mode plays it: the mode registers it when its
// content is made, so the hub never includes a mode.
#pragma once

#include <functional>
#include <string>

namespace zx {

struct PlayedLevel {
    std::string mode;                // "route", "zone" or "board", as the state dump names it
    std::function<void(int)> begin;  // handed the level number before the content's first frame
    std::function<void()> abandon;   // the player left for the main menu: the level can no longer end
};

}  // namespace zx
