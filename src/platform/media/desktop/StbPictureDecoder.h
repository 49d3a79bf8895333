// Pictures decoded with stb_image (PNG, JPEG, GIF, BMP and the other formats it reads) into 24-bit RGB
// textures; transparency is dropped. The header is read first so that a huge image is refused before
// decoding.
#pragma once

#include "platform/media/PictureDecoder.h"

namespace zx {

class StbPictureDecoder : public PictureDecoder {
  public:
    std::shared_ptr<Texture2D> Decode(std::string_view bytes, const PictureLimits& limits,
                                      std::string* why) override;
};

}  // namespace zx
