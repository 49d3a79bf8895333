// Frame time as the game sees it: scaled game time, unscaled real time, the frame counter.
#pragma once

#include <cstdint>

namespace zx::Time {

inline double time = 0;                  // game seconds since start, scaled
inline double deltaTime = 0;             // game seconds of the current frame
inline double realtimeSinceStartup = 0;  // real seconds since start
inline double unscaledDeltaTime = 0;
inline double timeScale = 1;
inline int64_t frameCount = 0;

}  // namespace zx::Time
