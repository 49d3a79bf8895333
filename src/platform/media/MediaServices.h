// The run's picture decoder and video players; a decoder that refuses everything and players that never
// prepare until a front end installs its own.
#pragma once

#include <functional>
#include <memory>

#include "platform/media/PictureDecoder.h"
#include "platform/media/VideoPlayer.h"

namespace zx::MediaServices {

using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

void Install(std::unique_ptr<PictureDecoder> decoder, PlayerFactory players);
PictureDecoder& Decoder();
std::unique_ptr<VideoPlayer> NewPlayer();

}  // namespace zx::MediaServices
