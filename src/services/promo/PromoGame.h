// One promoted game as the sheet describes it, and a catalogue of them.
#pragma once

#include <string>
#include <vector>

namespace zx {

struct PromoGame {
    std::string GameName;
    std::string GameLink;
    std::string IconLink;
    std::string FullLink;
    std::string IconFullLink;
    float TimeChangeSmall = 0;
    float TimeChangeFull = 0;
    std::string VideoSmallLink;
    std::string VideoFullLink;
};

struct MoregameInfors {
    std::vector<PromoGame> Moregames;
};

}  // namespace zx
