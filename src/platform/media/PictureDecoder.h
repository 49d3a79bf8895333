// Turns downloaded image bytes into a texture; refuses bytes or dimensions over its limits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/Texture2D.h"

namespace zx {

struct PictureLimits {
    size_t maxBytes = 4 << 20;
    int maxSide = 2048;
    // The box the picture is drawn in, in pixels: a larger picture is scaled down into it, its shape kept.
    // 0 keeps the picture's own size.
    int fitWidth = 0;
    int fitHeight = 0;
};

// Any thread: a decoder keeps no state between pictures.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Null, with the reason in `why`, when the bytes are not a picture within the limits.
    virtual std::shared_ptr<Texture2D> Decode(std::string_view bytes, const PictureLimits& limits,
                                              std::string* why) = 0;
};

}  // namespace zx
