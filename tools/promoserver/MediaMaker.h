// Sample promotion media made here and now: PNG pictures and short muted MP4 videos of a moving pattern in
// a game's colours, so the sample server ships nothing it did not make itself.
#pragma once

#include <cstdint>
#include <string>

namespace promo {

struct Colour {
    uint8_t r, g, b;
};

// A PNG of `width` x `height`: a gradient of the colour with diagonal stripes.
std::string MakePicture(int width, int height, Colour colour);
// An MP4 (MPEG-4 Part 2 video, no audio) of `seconds` at `fps` whose first timestamp is `startSeconds` (as in
// a file cut from a longer one); empty on failure, with the reason in `why`.
std::string MakeVideo(int width, int height, double seconds, int fps, Colour colour, std::string* why,
                      double startSeconds = 0);

}  // namespace promo
