// A picture held in memory as 24-bit RGB pixels; screen images show it and the renderer uploads it again
// whenever its version moves on (a video slot writes every new frame into the same texture).
#pragma once

#include <cstdint>
#include <vector>

namespace zx {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
    uint64_t version = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace zx
