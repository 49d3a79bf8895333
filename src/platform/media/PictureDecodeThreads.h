// Decodes downloaded pictures on threads of their own with the installed decoder and hands each result to
// the main loop, so that no decode (tens of milliseconds for a large PNG) lands in a frame. Destroying it
// waits for the decodes still running and drops their results. A browser page without threads decodes at
// once.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/PictureDecoder.h"

namespace zx {

class PictureDecodeThreads {
  public:
    // The picture, or null with the reason.
    using Done = std::function<void(std::shared_ptr<Texture2D> picture, const std::string& why)>;

    PictureDecodeThreads() = default;
    ~PictureDecodeThreads();
    PictureDecodeThreads(const PictureDecodeThreads&) = delete;
    PictureDecodeThreads& operator=(const PictureDecodeThreads&) = delete;

    // Main thread. `done` runs on the main loop in a later frame, unless this object is gone by then.
    void Decode(std::string bytes, PictureLimits limits, Done done);

  private:
    using Flag = std::atomic<bool>;
    struct Job {
        std::thread thread;
        std::shared_ptr<Flag> finished;
    };
    void JoinFinished();

    std::vector<Job> jobs_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zx
