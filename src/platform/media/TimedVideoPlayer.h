// A video player for headless runs and tests: a file that passes the MP4 check is prepared after a set
// number of real seconds and reports a set length; its frames are one flat colour.
#pragma once

#include "platform/media/VideoPlayer.h"

namespace zx {

class TimedVideoPlayer : public VideoPlayer {
  public:
    TimedVideoPlayer(double prepareAfter, double lengthSeconds)
        : prepareAfter_(prepareAfter), length_(lengthSeconds) {}

    void Prepare() override;
    bool isPrepared() const override { return prepared_; }
    bool failed() const override { return failed_; }
    void Play() override;
    void Stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    double length() const override { return length_; }
    void Update(double realSeconds) override;

    int prepares = 0;
    double played = 0;  // seconds played since the last Play

  private:
    double prepareAfter_;
    double length_;
    double waited_ = -1;  // seconds since Prepare, while preparing
    bool prepared_ = false;
    bool failed_ = false;
    bool playing_ = false;
};

}  // namespace zx
