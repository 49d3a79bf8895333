#include "platform/media/PictureDecodeThreads.h"

#include "engine/scene/MainLoop.h"
#include "platform/media/MediaServices.h"

namespace zx {

PictureDecodeThreads::~PictureDecodeThreads() {
    *alive_ = false;
    for (Job& job : jobs_) {
        job.thread.join();
    }
}

void PictureDecodeThreads::JoinFinished() {
    std::erase_if(jobs_, [](Job& job) {
        if (!job.finished->load()) {
            return false;
        }
        job.thread.join();
        return true;
    });
}

void PictureDecodeThreads::Decode(std::string bytes, PictureLimits limits, Done done) {
    MainLoop::EnsurePump();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads decodes at once; the result still arrives in a later frame.
    std::string why;
    std::shared_ptr<Texture2D> picture = MediaServices::Decoder().Decode(bytes, limits, &why);
    MainLoop::Post(
        [alive = alive_, done = std::move(done), picture = std::move(picture), why = std::move(why)] {
            if (*alive) {
                done(picture, why);
            }
        });
#else
    JoinFinished();
    auto finished = std::make_shared<Flag>(false);
    // The flag is read on the main loop only, where it is also cleared.
    std::shared_ptr<bool> alive = alive_;
    PictureDecoder* decoder = &MediaServices::Decoder();
    std::thread thread([decoder, bytes = std::move(bytes), limits, done = std::move(done), alive, finished] {
        std::string why;
        std::shared_ptr<Texture2D> picture = decoder->Decode(bytes, limits, &why);
        MainLoop::Post([alive, done, picture = std::move(picture), why = std::move(why)] {
            if (*alive) {
                done(picture, why);
            }
        });
        finished->store(true);
    });
    jobs_.push_back({std::move(thread), std::move(finished)});
#endif
}

}  // namespace zx
