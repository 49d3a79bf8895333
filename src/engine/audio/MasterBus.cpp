#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace zx {

MasterBus::MasterBus(int sampleRate, int channels) : MasterBus(sampleRate, channels, Settings{}) {}

MasterBus::MasterBus(int sampleRate, int channels, Settings settings)
    : channels_(std::max(1, channels)), settings_(settings) {
    double frames = std::max(1.0, double(settings_.releaseSeconds) * std::max(1, sampleRate));
    release_ = float(1 - std::exp(-1 / frames));
}

int MasterBus::Play(std::shared_ptr<const std::vector<float>> clip, float volume, bool loop) {
    int id = nextVoice_++;
    if (clip && !clip->empty()) {
        voices_[id] = Voice{std::move(clip), 0, std::max(0.0f, volume), loop};
    }
    return id;
}

void MasterBus::Stop(int voice) {
    voices_.erase(voice);
}

void MasterBus::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.volume = std::max(0.0f, volume);
    }
}

bool MasterBus::IsPlaying(int voice) const {
    return voices_.count(voice) != 0;
}

void MasterBus::Mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    // Every voice is mono and the same on every channel, so the sum and the limiter run once per frame.
    sum_.assign(size_t(frames), 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        const std::vector<float>& samples = *voice.clip;
        float level = voice.volume * settings_.headroom;
        for (int i = 0; i < frames; ++i) {
            if (voice.position >= samples.size()) {
                if (!voice.loop) {
                    break;
                }
                voice.position = 0;
            }
            sum_[size_t(i)] += samples[voice.position++] * level;
        }
        bool ended = !voice.loop && voice.position >= samples.size();
        it = ended ? voices_.erase(it) : std::next(it);
    }
    for (int i = 0; i < frames; ++i) {
        float peak = std::abs(sum_[size_t(i)]);
        float wanted = peak > settings_.ceiling ? settings_.ceiling / peak : 1.0f;
        // Down at once to what this sample needs, back up slowly: the gain never exceeds what keeps the
        // sample under the ceiling.
        gain_ = wanted < gain_ ? wanted : std::min(wanted, gain_ + (1 - gain_) * release_);
        float value = sum_[size_t(i)] * gain_;
        std::fill_n(out + size_t(i) * size_t(channels_), channels_, value);
    }
}

}  // namespace zx
