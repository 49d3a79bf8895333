/*
 * Simulates a player by counting the seconds passed to Update, decoding nothing; Prepare starts
 * the wait, and its end fills the texture once.
 */
#include "platform/media/TimedVideoPlayer.h"

#include "platform/media/Mp4Check.h"

namespace zx {

void TimedVideoPlayer::Prepare() {
    ++prepares;
    prepared_ = false;
    playing_ = false;
    failed_ = !Mp4Check::CheckFile(url, 1ull << 32);
    waited_ = failed_ ? -1 : 0;
    // With no delay the video is prepared before Prepare returns, without waiting for a frame.
    if (!failed_ && prepareAfter_ <= 0) {
        Update(0);
    }
}

void TimedVideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
        played = 0;
    }
}

void TimedVideoPlayer::Update(double realSeconds) {
    // -1 marks that no wait is running, so a failed file never becomes prepared.
    if (waited_ >= 0 && !prepared_) {
        waited_ += realSeconds;
        if (waited_ >= prepareAfter_) {
            prepared_ = true;
            waited_ = -1;
            targetTexture->width = 16;
            targetTexture->height = 9;
            targetTexture->rgb.assign(16 * 9 * 3, 0x60);
            ++targetTexture->version;
        }
    }
    if (playing_) {
        played += realSeconds;
    }
}

}  // namespace zx
