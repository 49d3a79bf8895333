// Feeds arbitrary bytes as a downloaded picture to the picture decoder with the limits the promotion uses:
// a picture that decodes fits the box it is drawn in and holds exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/media/desktop/StbPictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zx::StbPictureDecoder decoder;
    zx::PictureLimits limits{1 << 20, 512, 170, 120};
    std::string why;
    auto picture = decoder.Decode(bytes, limits, &why);
    if (!picture) {
        if (why.empty()) {
            std::abort();
        }
        return 0;
    }
    if (picture->width < 1 || picture->height < 1 || picture->width > limits.fitWidth ||
        picture->height > limits.fitHeight ||
        picture->rgb.size() != size_t(picture->width) * size_t(picture->height) * 3) {
        std::abort();
    }
    return 0;
}
