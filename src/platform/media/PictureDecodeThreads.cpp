#include "platform/media/PictureDecodeThreads.h"

#include "engine/scene/MainLoop.h"
#include "platform/media/MediaServices.h"

namespace zx {

namespace {

// Frames between a request and its result: about a tenth of a second in the window, time for a large
// picture's decode to end on its thread.
constexpr int kFramesToResult = 6;

bool steadyHandOver = false;

}  // namespace

void PictureDecodeThreads::SetSteadyHandOver(bool steady) {
    steadyHandOver = steady;
}

PictureDecodeThreads::~PictureDecodeThreads() {
    *alive_ = false;
    for (Job& job : jobs_) {
        if (job.thread.joinable()) {
            job.thread.join();
        }
    }
}

void PictureDecodeThreads::PostTick() {
    if (tickPosted_) {
        return;
    }
    tickPosted_ = true;
    MainLoop::Post([this, alive = alive_] {
        if (*alive) {
            tickPosted_ = false;
            Tick();
        }
    });
}

void PictureDecodeThreads::Tick() {
    std::vector<Job> handed;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        --it->framesLeft;
        bool isDue = steadyHandOver ? it->framesLeft <= 0 : it->result->finished.load();
        if (!isDue) {
            ++it;
            continue;
        }
        handed.push_back(std::move(*it));
        it = jobs_.erase(it);
    }
    if (!jobs_.empty()) {
        PostTick();
    }
    // Handed over after the list is settled: a result may ask for the next picture.
    for (Job& job : handed) {
        if (job.thread.joinable()) {
            job.thread.join();
        }
    }
    std::shared_ptr<bool> alive = alive_;
    for (Job& job : handed) {
        if (!*alive) {
            return;
        }
        job.done(job.result->picture, job.result->why);
    }
}

void PictureDecodeThreads::Decode(std::string bytes, PictureLimits limits, Done done) {
    MainLoop::EnsurePump();
    auto result = std::make_shared<Result>();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads decodes at once; the result still arrives in a later frame.
    result->picture = MediaServices::Decoder().Decode(bytes, limits, &result->why);
    result->finished.store(true);
    jobs_.push_back({std::thread(), result, std::move(done), kFramesToResult});
#else
    PictureDecoder* decoder = &MediaServices::Decoder();
    std::thread thread([decoder, bytes = std::move(bytes), limits, result] {
        result->picture = decoder->Decode(bytes, limits, &result->why);
        result->finished.store(true);
    });
    jobs_.push_back({std::move(thread), result, std::move(done), kFramesToResult});
#endif
    PostTick();
}

}  // namespace zx
