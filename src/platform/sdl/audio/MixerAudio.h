// The desktop audio back end on SDL2_mixer: every recipe under data/sound is synthesised on worker
// threads at start-up; voices play on the engine's master bus (headroom and a limiter, so the mix never
// clips), which the mixer's music hook pulls from. A clip asked for before it is ready starts when it is.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MasterBus.h"

namespace zx::sdl {

class MixerAudio : public AudioBackend {
  public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device, or SDL's dummy driver when there is none; false with the reason.
    bool Open(std::string& error);
    // Starts synthesising these clips on the workers, each taking the next clip not yet taken.
    void Prepare(const std::vector<std::string>& clips);
    // Every recipe under data/sound, the menu music and the click first.
    static std::vector<std::string> AllClips();
    // Opens a mixer, makes it the audio back end and starts preparing every clip; null (and silence, with a
    // log line) when no device opens. The back end owns it.
    static MixerAudio* InstallAsBackend();
    // Takes in finished clips and starts the voices that waited for them; cheap when nothing changed.
    void Pump();
    // Where no worker thread can be started: synthesises the next clip not yet made, between frames, so
    // start-up shows the first frame before any sound is made. False once every clip is made.
    bool MakeNextClip();
    // Blocks until the workers have made every prepared clip (tests and measurements).
    void WaitUntilReady();

    const std::string& DriverName() const { return driver_; }
    bool Ready(const std::string& clip) const;

    int Play(const std::string& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    double ClipLength(const std::string& clip) const override;
    void SetPaused(bool paused) override;
    bool Making(const std::string& clip) const override;

  private:
    // Filled by one worker; `ready` is stored last, so the main thread reads the rest only after it.
    struct Slot {
        std::string name;
        std::shared_ptr<const std::vector<float>> samples;  // mono, at the device's rate
        double length = 0;
        std::string error;
        std::atomic<bool> ready{false};
        bool reported = false;  // main thread only
    };
    struct Voice {
        std::string clip;
        int busVoice = 0;  // 0 while the clip is still being made
        float volume = 1;
        bool loop = false;
        double asked = 0;  // seconds, SDL clock
        double length = 0;
    };

    void Work();
    // The next slot no one has taken yet, or null when all are taken.
    Slot* TakeNext();
    // Enough workers to make the clips quickly without crowding out the first frames.
    static unsigned WorkerCount();
    // Synthesises one clip's samples; on the worker, or on the main thread where there are no threads.
    void Make(Slot& slot);
    Slot* Find(const std::string& clip) const;
    // The finished samples of a clip, null (reported once) when it could not be made.
    std::shared_ptr<const std::vector<float>> SamplesOf(Slot& slot);
    bool Start(Voice& voice);
    static double Now();
    // The mixer's music hook, on the audio thread: the bus's next block in the device's format.
    static void Feed(void* self, Uint8* stream, int bytes);

    bool open_ = false;
    std::atomic<bool> paused_{false};  // read by the audio thread
    bool audioStarted_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    std::string driver_;

    std::vector<std::unique_ptr<Slot>> slots_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> nextSlot_{0};
    std::vector<std::thread> workers_;

    std::map<int, Voice> voices_;
    int nextVoice_ = 1;

    // The bus is shared with the audio thread, which holds the lock while it mixes a block.
    mutable std::mutex busLock_;
    std::unique_ptr<MasterBus> bus_;
    std::vector<float> block_;  // audio thread only
};

}  // namespace zx::sdl
