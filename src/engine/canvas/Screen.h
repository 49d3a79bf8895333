// The drawable area in pixels. The desktop front end keeps it equal to the letterboxed 9:16 viewport.
#pragma once

namespace zx::Screen {

inline int width = 1080;
inline int height = 1920;

}  // namespace zx::Screen
