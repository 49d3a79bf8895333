// The drawable area in pixels. The desktop front end keeps it equal to the window, or to the widest 9:16
// frame in a window narrower than that.
#pragma once

namespace zx::Screen {

inline int width = 1080;
inline int height = 1920;

}  // namespace zx::Screen
