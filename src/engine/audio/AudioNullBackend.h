// The silent audio back end: plays nothing but keeps each voice "playing" for its clip's length (from the
// recipe) in real time, so a headless run pools and reuses players just as the desktop does.
#pragma once

#include <map>
#include <string>

#include "engine/audio/Audio.h"

namespace zx {

class NullAudioBackend : public AudioBackend {
  public:
    int Play(const std::string& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    double ClipLength(const std::string& clip) const override;
    void SetPaused(bool paused) override;

    // What is playing, for tests and the state dump.
    float VolumeOf(int voice) const;
    std::string ClipOf(int voice) const;
    bool Paused() const { return pausedAt_ >= 0; }

  private:
    struct Voice {
        std::string clip;
        double started = 0;
        double length = 0;
        float volume = 1;
        bool loop = false;
    };
    // Real seconds with the paused stretches left out, so a held voice does not run out.
    double Now() const;

    std::map<int, Voice> voices_;
    double pausedAt_ = -1;  // when the current pause began, -1 when not paused
    double pausedFor_ = 0;  // the length of the pauses that have ended
    int next_ = 1;
};

}  // namespace zx
