#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace zx::sdl {

FramePacer::FramePacer(double frameSeconds, double longestStep)
    : frame_(frameSeconds), longest_(longestStep) {}

double FramePacer::Now() const {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

double FramePacer::Tick() {
    double now = Now();
    double dt = last_ < 0 ? frame_ : now - last_;
    last_ = now;
    return std::clamp(dt, 0.0, longest_);
}

void FramePacer::Hold(double frameSeconds) {
    double now = Now();
    if (frameStart_ < 0) {
        frameStart_ = now;
        return;
    }
    double left = frameSeconds - (now - frameStart_);
    // With real vsync the present already waited and `left` is about zero; sleep only for a clear gap.
    if (left > 0.002) {
        SDL_Delay(Uint32(left * 1000));
        now = Now();
    }
    // Falling far behind resets the schedule instead of racing to catch up.
    frameStart_ = now - frameStart_ > 2 * frameSeconds ? now : frameStart_ + frameSeconds;
}

}  // namespace zx::sdl
