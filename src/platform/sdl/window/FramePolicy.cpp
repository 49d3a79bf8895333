#include "platform/sdl/window/FramePolicy.h"

#include <algorithm>

namespace zx::sdl {

FramePlan PlanFrame(WindowActivity activity, double displayFrameSeconds) {
    if (activity.focused && activity.visible) {
        return {displayFrameSeconds, true};
    }
    // Never faster in the background than in front, whatever the display.
    return {std::max(displayFrameSeconds, 1.0 / kBackgroundFramesPerSecond), activity.visible};
}

}  // namespace zx::sdl
