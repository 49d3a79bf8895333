// Frame timing for the window: real frame lengths for the game clock, and a sleep that holds the frame rate
// when presenting does not wait for the display.
#pragma once

#include <SDL.h>

namespace zx::sdl {

class FramePacer {
  public:
    // `frameSeconds`: the display's frame; `longestStep`: the most game time one frame may move, so a stall
    // (a dragged window, a breakpoint) does not jump the game.
    explicit FramePacer(double frameSeconds = 1.0 / 60.0, double longestStep = 0.1);

    // Seconds since the previous call (the first call returns one frame).
    double Tick();
    // Sleeps what is left of the current frame; call after presenting.
    void Hold() { Hold(frame_); }
    // The same for a frame of `frameSeconds` (a window in the background runs slower).
    void Hold(double frameSeconds);
    double FrameSeconds() const { return frame_; }

  private:
    double Now() const;

    double frame_;
    double longest_;
    double last_ = -1;
    double frameStart_ = -1;
};

}  // namespace zx::sdl
