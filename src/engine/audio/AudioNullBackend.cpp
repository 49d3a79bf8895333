/*
 * Keeps a table of voices whose end is worked out on demand: Play stamps each with the
 * pause-adjusted clock, and IsPlaying compares that stamp with the clock again, so nothing has to
 * be ticked.
 */
#include "engine/audio/AudioNullBackend.h"

#include "engine/audio/AudioRecipe.h"
#include "engine/scene/Time.h"

namespace zx {

double NullAudioBackend::Now() const {
    // Paused at 10 and resumed at 14, the clock reads 10 throughout, then 11 at real time 15.
    return (pausedAt_ >= 0 ? pausedAt_ : Time::realtimeSinceStartup) - pausedFor_;
}

void NullAudioBackend::SetPaused(bool paused) {
    // A repeated pause keeps the first start time, so none of the held stretch is lost.
    if (paused && pausedAt_ < 0) {
        pausedAt_ = Time::realtimeSinceStartup;
    } else if (!paused && pausedAt_ >= 0) {
        pausedFor_ += Time::realtimeSinceStartup - pausedAt_;
        pausedAt_ = -1;
    }
}

double NullAudioBackend::ClipLength(const std::string& clip) const {
    auto recipe = AudioRecipe::Load(clip);
    return recipe ? recipe->length : 0;
}

int NullAudioBackend::Play(const std::string& clip, float volume, bool loop) {
    double length = ClipLength(clip);
    if (length <= 0) {
        // AudioSource takes 0 as having no voice, which is why ids start at 1.
        return 0;
    }
    // Finished voices are forgotten here, so the table stays as small as what overlaps.
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
    int id = next_++;
    voices_[id] = {clip, Now(), length, volume, loop};
    return id;
}

void NullAudioBackend::Stop(int voice) {
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
    }
}

bool NullAudioBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    return it->second.loop || Now() - it->second.started < it->second.length;
}

// A voice that has run out still reports its volume until the next successful Play drops it.
float NullAudioBackend::VolumeOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

std::string NullAudioBackend::ClipOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second.clip;
}

}  // namespace zx
