// A second thread for the software renderer's largest drawings: the caller hands it one part (a band of
// rows) and draws the other itself, then waits for both.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zx::sdl {

class HelperThread {
  public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `theirs` on the helper and `mine` on this thread; returns when both have finished.
    void Share(const std::function<void()>& theirs, const std::function<void()>& mine);

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void()>* job_ = nullptr;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace zx::sdl
