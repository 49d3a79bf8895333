// An audio back end that plays nothing and keeps no time, so a frame benchmark measures the game alone.
#pragma once

#include <string>

#include "engine/audio/Audio.h"

namespace zx::bench {

class SilentAudio : public AudioBackend {
  public:
    int Play(const std::string&, float, bool) override { return 1; }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    double ClipLength(const std::string&) const override { return 0; }
};

}  // namespace zx::bench
