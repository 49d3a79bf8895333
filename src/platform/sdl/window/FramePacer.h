// Frame timing for the window: real frame lengths for the game clock, and a sleep that holds the frame rate
// when presenting does not wait for the display.
#pragma once

#include <functional>

namespace zx::sdl {

class FramePacer {
  public:
    // Seconds from any fixed point, rising.
    using Clock = std::function<double()>;

    // `frameSeconds`: the display's frame; `longestStep`: the most game time one frame may move, so a stall
    // (a dragged window, a breakpoint) does not jump the game. `clock` and `sleep` default to SDL's.
    explicit FramePacer(double frameSeconds = 1.0 / 60.0, double longestStep = 0.1, Clock clock = {},
                        std::function<void(double)> sleep = {});

    // Seconds since the previous call (the first call returns one frame).
    double Tick();
    // Sleeps what is left of the current frame; call after presenting.
    void Hold() { Hold(frame_); }
    // The same for a frame of `frameSeconds` (a window in the background runs slower).
    void Hold(double frameSeconds);
    double FrameSeconds() const { return frame_; }

    // The frames' working time, from the end of one hold to the start of the next, summed over every frame
    // held after the first; the sleeps are not in it. How close the frames come to their budget.
    double BusySeconds() const { return busy_; }
    // The longest working time of one frame since the last call.
    double TakeLongestBusy();

  private:
    double frame_;
    double longest_;
    Clock clock_;
    std::function<void(double)> sleep_;
    double last_ = -1;
    double frameStart_ = -1;
    double workStart_ = -1;
    double busy_ = 0;
    double longestBusy_ = 0;
};

}  // namespace zx::sdl
