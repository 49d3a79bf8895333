// Audio players and the back end they play through (silent until a front end installs its own).
#include "engine/audio/Audio.h"

#include "engine/audio/AudioNullBackend.h"

namespace zx {
namespace Audio {
namespace {

std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

void SetBackend(std::unique_ptr<AudioBackend> backend) {
    Installed() = std::move(backend);
}

AudioBackend& Backend() {
    auto& backend = Installed();
    if (!backend) {
        backend = std::make_unique<NullAudioBackend>();
    }
    return *backend;
}

}  // namespace Audio

void AudioSource::Play() {
    AudioBackend& backend = Audio::Backend();
    if (voice_ != 0) {
        backend.Stop(voice_);
    }
    voice_ = clip.empty() ? 0 : backend.Play(clip, volume, loop);
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        Audio::Backend().Stop(voice_);
        voice_ = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return voice_ != 0 && Audio::Backend().IsPlaying(voice_);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (voice_ != 0) {
        Audio::Backend().SetVolume(voice_, value);
    }
}

}  // namespace zx
