/*
 * Runs one borrowed job at a time on a second thread, with job_ under the mutex as both the
 * request and the sign that it is unfinished.
 */
#include "platform/sdl/render/HelperThread.h"

namespace zx::sdl {

HelperThread::HelperThread() : thread_([this] { Loop(); }) {}

HelperThread::~HelperThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HelperThread::Share(const std::function<void()>& theirs, const std::function<void()>& mine) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &theirs;
    }
    wake_.notify_one();
    mine();
    // The wait also keeps `theirs` alive, as job_ merely points to it.
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return job_ == nullptr; });
}

void HelperThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || job_ != nullptr; });
        if (job_ == nullptr) {
            return;
        }
        // Unlocked while running, so Share can take the mutex; job_ stays set until the work is
        // done.
        lock.unlock();
        (*job_)();
        lock.lock();
        job_ = nullptr;
        finished_.notify_one();
    }
}

}  // namespace zx::sdl
