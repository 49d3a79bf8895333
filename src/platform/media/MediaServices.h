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
// Whether installed players can play videos at all; without them the promotion shows pictures only and
// downloads no video.
bool PlaysVideo();

}  // namespace zx::MediaServices
