// Videos decoded with FFmpeg (libavformat, libavcodec, libswscale, opened on the first Prepare) on the main
// loop into a texture, muted (the audio stream is never opened) and looping. Frames are scaled down to fit
// kMaxSide. Where FFmpeg cannot be loaded every Prepare fails.
#pragma once

#include <memory>

#include "platform/media/VideoPlayer.h"

namespace zx {

class FfmpegVideoPlayer : public VideoPlayer {
  public:
    static constexpr int kMaxSide = 1280;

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
    struct Decoder;
    // Decodes the next frame into the texture; false at the end of the stream or on an error.
    bool NextFrame();
    void Close();

    std::unique_ptr<Decoder> decoder_;
    bool prepared_ = false;
    bool failed_ = false;
    bool playing_ = false;
    double length_ = 0;
    double clock_ = 0;
    double shownTime_ = -1;
};

}  // namespace zx
