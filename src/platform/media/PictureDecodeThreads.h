// Decodes downloaded pictures on threads of their own with the installed decoder and hands each result to
// the main loop, so that no decode (tens of milliseconds for a large PNG) lands in a frame. While a session
// is recorded or replayed, a result is handed over a fixed number of frames after its request, waiting for
// the decode if it is late, so that the session plays the same in the window and on replay whatever the
// threads' pace; otherwise in the first frame after it is done. Destroying it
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
    // Main thread, before any decode: results come a fixed number of frames after their request.
    static void SetSteadyHandOver(bool steady);

  private:
    struct Result {
        std::shared_ptr<Texture2D> picture;
        std::string why;
        std::atomic<bool> finished = false;
    };
    struct Job {
        std::thread thread;
        std::shared_ptr<Result> result;
        Done done;
        int framesLeft = 0;
    };
    // Main loop, once a frame while jobs are under way: hands over those that are due.
    void Tick();
    void PostTick();

    std::vector<Job> jobs_;
    bool tickPosted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zx
