// How often the window runs a frame, and whether it draws it: at the display's rate while the player has
// it in front; at a low rate while another window has the focus; without drawing while it cannot be seen
// (minimised or hidden), where frames only keep the game's clocks, timers and sounds going.
#pragma once

namespace zx::sdl {

struct WindowActivity {
    bool focused = true;
    bool visible = true;
};

struct FramePlan {
    double seconds = 1.0 / 60.0;
    bool draw = true;
};

// Frames a second of a window in the background: enough for timers, tweens and sound to run on.
inline constexpr double kBackgroundFramesPerSecond = 10;

FramePlan PlanFrame(WindowActivity activity, double displayFrameSeconds);

}  // namespace zx::sdl
