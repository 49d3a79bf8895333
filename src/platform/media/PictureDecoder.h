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
};

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Null, with the reason in `why`, when the bytes are not a picture within the limits.
    virtual std::shared_ptr<Texture2D> Decode(std::string_view bytes, const PictureLimits& limits,
                                              std::string* why) = 0;
};

}  // namespace zx
