// One video slot: a player and the texture it draws into, lent to one view at a time.
#pragma once

#include <memory>

#include "platform/media/VideoPlayer.h"

namespace zx {

struct MoregameVideoItem {
    std::shared_ptr<Texture2D> texture;
    std::unique_ptr<VideoPlayer> videoPlayer;
};

}  // namespace zx
