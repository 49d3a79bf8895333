// Videos decoded with FFmpeg (libavformat, libavcodec, libswscale, opened on the first Prepare), muted (the
// audio stream is never opened) and looping. Opening, decoding and scaling run on a thread of each player's
// own, a few frames ahead; the main loop only takes the frame that is due, so no video can hold up a frame
// however large or slow to decode it is. Frames are scaled down to fit kMaxSide; a stream of more pixels
// than kMaxSourcePixels is refused. Where FFmpeg cannot be loaded every Prepare fails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/VideoPlayer.h"

namespace zx {

class FfmpegVideoPlayer : public VideoPlayer {
  public:
    // No view shows a video larger than the 1080 x 1920 screen; this keeps 720p sharp.
    static constexpr int kMaxSide = 1280;
    // 4K UHD: anything larger costs more to decode than a view can ever show of it.
    static constexpr int64_t kMaxSourcePixels = int64_t(3840) * 2160;
    static constexpr size_t kFramesAhead = 3;

    FfmpegVideoPlayer();
    ~FfmpegVideoPlayer() override;

    void Prepare() override;
    bool isPrepared() const override { return prepared_; }
    bool failed() const override { return failed_; }
    void Play() override;
    void Stop() override;
    bool isPlaying() const override { return playing_; }
    double length() const override { return length_; }
    void Update(double realSeconds) override;

  private:
    struct Worker;
    void Close();
    // Joins the threads of earlier videos that have ended; never waits for one still decoding.
    void JoinRetired();

    std::shared_ptr<Worker> worker_;
    std::vector<std::shared_ptr<Worker>> retired_;
    bool prepared_ = false;
    bool failed_ = false;
    bool playing_ = false;
    double length_ = 0;
    double clock_ = 0;  // seconds played since the first frame
};

}  // namespace zx
