// Where the promotion sheet lives and the bounds its downloads keep to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zx {

struct PromoSettings {
    std::string sheetHost = "docs.google.com";
    double sheetTimeout = 10;  // seconds
    size_t sheetMaxBytes = 1 << 20;
    double mediaTimeout = 30;
    size_t pictureMaxBytes = 4 << 20;
    int pictureMaxSide = 2048;
    int maxPictureFetches = 3;  // pictures downloading or decoding at once
    // Full pictures kept ready for the full view's next changes; the others are fetched in turn.
    int fullPicturesAhead = 4;
    // Decoded pictures, small and full together, are kept within this; the least recently shown go first.
    size_t pictureBudgetBytes = 48 << 20;
    uint64_t videoMaxBytes = 20ull << 20;
    uint64_t cacheMaxBytes = 100ull << 20;
};

}  // namespace zx
