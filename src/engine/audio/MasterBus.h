// The master bus: every playing voice summed in floating point, lowered by a fixed headroom, then through a
// peak limiter that never lets a sample past the ceiling, so the loudest moments duck instead of clipping.
#pragma once

#include <map>
#include <memory>
#include <vector>

namespace zx {

class MasterBus {
  public:
    struct Settings {
        float headroom = 0.5f;         // every voice's share before limiting (-6 dB)
        float ceiling = 0.89f;         // the largest magnitude that leaves the bus (about -1 dBFS)
        float releaseSeconds = 0.25f;  // how fast the gain comes back once the peak has passed
    };

    MasterBus(int sampleRate, int channels);
    MasterBus(int sampleRate, int channels, Settings settings);

    // A voice plays a mono clip at the bus's rate on every channel; returns its id (never 0).
    int Play(std::shared_ptr<const std::vector<float>> clip, float volume, bool loop);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    // A clip that is not looping stops being played once its last sample is out.
    bool IsPlaying(int voice) const;
    int VoiceCount() const { return int(voices_.size()); }

    // Writes the next `frames` frames (each `channels` interleaved samples) into `out`.
    void Mix(float* out, int frames);
    // The limiter's gain now: 1 while nothing is too loud.
    float Gain() const { return gain_; }

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> clip;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
    };

    int channels_;
    Settings settings_;
    float release_;  // share of the distance back to full gain covered each frame
    float gain_ = 1;
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
    std::vector<float> sum_;  // mono scratch
};

}  // namespace zx
