// Whether this build can start threads: the browser build without shared memory cannot, and runs the work
// that would go to workers on the calling thread instead.
#pragma once

#include <future>

#ifndef ZORVEX_SINGLE_THREADED
#define ZORVEX_SINGLE_THREADED 0
#endif

namespace zx {

inline constexpr bool kCanStartThreads = !ZORVEX_SINGLE_THREADED;

// How parallel work is launched: on its own thread, or deferred until the caller waits for it.
inline constexpr std::launch kParallelLaunch = kCanStartThreads ? std::launch::async : std::launch::deferred;

}  // namespace zx
