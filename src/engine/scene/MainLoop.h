// Hands work finished on other threads to the main loop, where the game may touch its objects.
#pragma once

#include <cstddef>
#include <functional>

namespace zx::MainLoop {

// Any thread. The task runs on the main loop during a later frame.
void Post(std::function<void()> task);
// Main thread: makes sure the live engine has the object that runs posted tasks each frame.
void EnsurePump();
// Main thread: runs what has been posted so far; returns how many ran.
size_t RunPending();

}  // namespace zx::MainLoop
