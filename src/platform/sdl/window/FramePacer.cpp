#include "platform/sdl/window/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace zx::sdl {
namespace {

double SdlSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlSleep(double seconds) {
    SDL_Delay(Uint32(seconds * 1000));
}

}  // namespace

FramePacer::FramePacer(double frameSeconds, double longestStep, Clock clock,
                       std::function<void(double)> sleep)
    : frame_(frameSeconds),
      longest_(longestStep),
      clock_(clock ? std::move(clock) : Clock(SdlSeconds)),
      sleep_(sleep ? std::move(sleep) : std::function<void(double)>(SdlSleep)) {}

double FramePacer::Tick() {
    double now = clock_();
    double dt = last_ < 0 ? frame_ : now - last_;
    last_ = now;
    return std::clamp(dt, 0.0, longest_);
}

double FramePacer::TakeLongestBusy() {
    return std::exchange(longestBusy_, 0.0);
}

void FramePacer::Hold(double frameSeconds) {
    double now = clock_();
    if (workStart_ >= 0) {
        double work = now - workStart_;
        busy_ += work;
        longestBusy_ = std::max(longestBusy_, work);
    }
    if (frameStart_ < 0) {
        frameStart_ = now;
        workStart_ = now;
        return;
    }
    double left = frameSeconds - (now - frameStart_);
    // With real vsync the present already waited and `left` is about zero; sleep only for a clear gap.
    if (left > 0.002) {
        sleep_(left);
        now = clock_();
    }
    workStart_ = now;
    // Falling far behind resets the schedule instead of racing to catch up.
    frameStart_ = now - frameStart_ > 2 * frameSeconds ? now : frameStart_ + frameSeconds;
}

}  // namespace zx::sdl
