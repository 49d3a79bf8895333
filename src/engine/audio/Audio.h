// Audio players: an AudioSource plays one named clip at a time through the installed back end.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace zx {

// What plays sound: SDL on the desktop, a silent one that still keeps time when headless.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts a clip and returns a voice id (0 when the clip cannot be played).
    virtual int Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Length of a clip in seconds, 0 when unknown.
    virtual double ClipLength(const std::string& clip) const = 0;
    // Whether a clip is still being made ahead of use; false once made, or when nothing is made for it.
    virtual bool Making(const std::string&) const { return false; }
    // Holds every voice where it is, or lets them go on; a back end that keeps no time may ignore it.
    virtual void SetPaused(bool) {}
};

namespace Audio {
void SetBackend(std::unique_ptr<AudioBackend> backend);
AudioBackend& Backend();
}  // namespace Audio

class AudioSource : public Behaviour {
  public:
    std::string clip;
    float volume = 1;
    bool loop = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float value);

    void OnDisable() override { Stop(); }

  private:
    int voice_ = 0;
};

}  // namespace zx
