/*
 * Turns clip recipes into sample buffers and plays them through one master bus that the audio
 * device pulls from. Prepare lays out a slot per clip; workers, or the owner through MakeNextClip,
 * fill the slots and raise each one's ready flag. Play starts a finished clip on the bus at once,
 * or records a voice that Pump starts later. Open has to succeed before Prepare, because clips are
 * synthesised at the rate the device reported. The bus is shared with the audio thread under
 * busLock_, while the voice table is used without a lock and belongs to the calling thread.
 */
#include "platform/sdl/audio/MixerAudio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Threads.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSynth.h"

namespace zx::sdl {
namespace {

// The flags let the device change rate and channel count but not sample format, so the real values
// are read back for the bus and the synthesiser. A failed query closes the device again, so false
// leaves nothing open.
bool OpenDevice(int& frequency, Uint16& format, int& channels) {
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        return false;
    }
    int queried = 0;
    if (Mix_QuerySpec(&frequency, &format, &queried) == 0) {
        Mix_CloseAudio();
        return false;
    }
    channels = queried;
    return true;
}

}  // namespace

MixerAudio::~MixerAudio() {
    // Each worker finishes the clip in hand and then leaves its loop, so the join waits for at
    // most one clip per worker.
    stop_ = true;
    for (std::thread& worker : workers_) {
        worker.join();
    }
    if (open_) {
        // The hook is removed before the device closes and before the members go, since Feed uses
        // this object and its bus.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool MixerAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else {
        audioStarted_ = true;
        open_ = OpenDevice(frequency_, format_, channels_);
        if (!open_) {
            error = Mix_GetError();
        }
    }
    if (!open_) {
        // No sound card (a server, a container): the dummy driver keeps time so voices still end.
        Log::Info("no sound device (" + error + "); sound plays on the silent driver");
        // SDL chooses its driver when the subsystem starts, so one that started without a usable
        // device is shut down before the hint can take effect.
        if (audioStarted_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioStarted_ = false;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        audioStarted_ = true;
        open_ = OpenDevice(frequency_, format_, channels_);
        if (!open_) {
            error = Mix_GetError();
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // The bus must exist before the hook is installed: the audio thread may call Feed straight
    // away, and Feed uses bus_ unchecked.
    bus_ = std::make_unique<MasterBus>(frequency_, channels_);
    Mix_HookMusic(&MixerAudio::Feed, this);
    return true;
}

void MixerAudio::Feed(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<MixerAudio*>(self);
    bool floats = SDL_AUDIO_ISFLOAT(audio.format_);
    int sampleBytes = int(SDL_AUDIO_BITSIZE(audio.format_) / 8);
    // One frame is a sample for every channel: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) =
    // 1024 frames.
    int frames = bytes / (sampleBytes * audio.channels_);
    if (audio.paused_) {
        // Held: every voice keeps its place on the bus, and the device plays silence.
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    audio.block_.resize(size_t(frames) * size_t(audio.channels_));
    {
        // The lock covers only the mixing. The conversion below works on block_, which no other
        // thread touches, so Play and Stop wait less.
        std::lock_guard<std::mutex> lock(audio.busLock_);
        audio.bus_->Mix(audio.block_.data(), frames);
    }
    if (floats) {
        std::memcpy(stream, audio.block_.data(), audio.block_.size() * sizeof(float));
        return;
    }
    // The device was opened for 16-bit samples; the bus keeps every value inside [-1, 1].
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (size_t i = 0; i < audio.block_.size(); ++i) {
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5
        // gives 16384.
        out[i] = Sint16(std::lround(std::clamp(audio.block_[i], -1.0f, 1.0f) * 32767));
    }
}

std::vector<std::string> MixerAudio::AllClips() {
    std::vector<std::string> names;
    std::error_code failed;
    std::string folder = DataPath("sound");
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    // What the first screen asks for at once goes first.
    for (const char* early : {"sfx_5", "music_0"}) {
        auto it = std::find(names.begin(), names.end(), early);
        if (it != names.end()) {
            // Moves one name to the front and keeps the order of the rest. The last name handled
            // ends up first: a, music_0, sfx_5 becomes music_0, sfx_5, a.
            std::rotate(names.begin(), it, it + 1);
        }
    }
    return names;
}

MixerAudio* MixerAudio::InstallAsBackend() {
    auto mixer = std::make_unique<MixerAudio>();
    std::string error;
    if (!mixer->Open(error)) {
        Log::Error("no sound: " + error);
        return nullptr;
    }
    mixer->Prepare(AllClips());
    MixerAudio* kept = mixer.get();
    Audio::SetBackend(std::move(mixer));
    return kept;
}

void MixerAudio::Prepare(const std::vector<std::string>& clips) {
    // Slots are laid out once, before any worker starts. Workers index slots_ without a lock, so
    // it must not grow afterwards; a second call does nothing.
    if (!slots_.empty()) {
        return;
    }
    for (const std::string& name : clips) {
        auto slot = std::make_unique<Slot>();
        slot->name = name;
        slots_.push_back(std::move(slot));
    }
    // Without threads the owner makes the clips one at a time between frames (MakeNextClip).
    if constexpr (kCanStartThreads) {
        for (unsigned i = 0; i < WorkerCount(); ++i) {
            workers_.emplace_back([this] { Work(); });
        }
    }
}

unsigned MixerAudio::WorkerCount() {
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which gives one worker. Two
    // cores also give one, four give three, and eight are capped at four.
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, 4U);
}

MixerAudio::Slot* MixerAudio::TakeNext() {
    // The atomic increment hands each index out once, so no two threads fill the same slot. The
    // counter may run past the end, which reads as nothing left.
    size_t index = nextSlot_.fetch_add(1);
    return index < slots_.size() ? slots_[index].get() : nullptr;
}

void MixerAudio::Work() {
    while (!stop_) {
        Slot* slot = TakeNext();
        if (!slot) {
            return;
        }
        Make(*slot);
    }
}

void MixerAudio::Make(Slot& slot) {
    std::string path = DataPath("sound/" + slot.name + ".json");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (path.empty() || !in) {
        slot.error = "no recipe (data/sound/" + slot.name + ".json)";
    } else if (auto recipe = AudioRecipe::FromJson(text.str(), slot.name, slot.error)) {
        slot.length = recipe->length;
        slot.samples = std::make_shared<const std::vector<float>>(SynthesizeRecipe(*recipe, frequency_));
    }
    // Set on failure too, with samples left null, so that waiting voices are dropped rather than
    // held forever. The release store pairs with the acquire loads elsewhere and publishes length,
    // samples and error.
    slot.ready.store(true, std::memory_order_release);
}

bool MixerAudio::MakeNextClip() {
    Slot* slot = TakeNext();
    if (!slot) {
        return false;
    }
    Make(*slot);
    return true;
}

void MixerAudio::WaitUntilReady() {
    for (std::thread& worker : workers_) {
        worker.join();
    }
    // Joined threads are removed so that the destructor does not join them a second time.
    workers_.clear();
    if constexpr (!kCanStartThreads) {
        Work();
    }
    Pump();
}

MixerAudio::Slot* MixerAudio::Find(const std::string& clip) const {
    for (const auto& slot : slots_) {
        if (slot->name == clip) {
            return slot.get();
        }
    }
    return nullptr;
}

bool MixerAudio::Ready(const std::string& clip) const {
    Slot* slot = Find(clip);
    return slot && slot->ready.load(std::memory_order_acquire);
}

bool MixerAudio::Making(const std::string& clip) const {
    Slot* slot = Find(clip);
    return slot && !slot->ready.load(std::memory_order_acquire);
}

std::shared_ptr<const std::vector<float>> MixerAudio::SamplesOf(Slot& slot) {
    if (!slot.ready.load(std::memory_order_acquire)) {
        return nullptr;
    }
    if ((!slot.samples || slot.samples->empty()) && !slot.reported) {
        slot.reported = true;
        Log::Error("sound '" + slot.name +
                   "' cannot play: " + (slot.error.empty() ? "no samples" : slot.error));
    }
    return slot.samples && !slot.samples->empty() ? slot.samples : nullptr;
}

double MixerAudio::Now() {
    return double(SDL_GetTicks64()) / 1000.0;
}

bool MixerAudio::Start(Voice& voice) {
    Slot* slot = Find(voice.clip);
    auto samples = slot ? SamplesOf(*slot) : nullptr;
    if (!samples || !bus_) {
        return false;
    }
    std::lock_guard<std::mutex> lock(busLock_);
    voice.busVoice = bus_->Play(std::move(samples), std::clamp(voice.volume, 0.0f, 1.0f), voice.loop);
    return true;
}

void MixerAudio::Pump() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (voice.busVoice != 0) {
            ++it;
            continue;
        }
        Slot* slot = Find(voice.clip);
        // A one-shot whose whole length has passed while its clip was being made is dropped: asked
        // for at 10.0 s with length 0.5, it is gone from 10.5 s. Loops wait as long as it takes.
        bool late = !voice.loop && Now() - voice.asked >= voice.length;
        if (!slot || late) {
            it = voices_.erase(it);
        } else if (slot->ready.load(std::memory_order_acquire) && !Start(voice)) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

int MixerAudio::Play(const std::string& clip, float volume, bool loop) {
    // Voices already waiting get their start before the new one.
    Pump();
    Slot* slot = Find(clip);
    if (!slot) {
        Log::Error("sound '" + clip + "' is not among the prepared clips");
        return 0;
    }
    int id = nextVoice_++;
    // A bus voice of 0 marks the voice as waiting; Start replaces it when the samples are ready.
    Voice voice{clip, 0, volume, loop, Now(), ClipLength(clip)};
    if (slot->ready.load(std::memory_order_acquire)) {
        if (!Start(voice)) {
            return 0;
        }
    }
    voices_[id] = voice;
    // Voices that ended are dropped so the table tracks only what may still sound.
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
    // The sweep can remove the new voice itself: a one-shot still being made whose length reads as
    // 0 counts as ended, so the caller gets 0, meaning no voice.
    return voices_.count(id) ? id : 0;
}

void MixerAudio::Stop(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    if (it->second.busVoice != 0) {
        std::lock_guard<std::mutex> lock(busLock_);
        bus_->Stop(it->second.busVoice);
    }
    voices_.erase(it);
}

void MixerAudio::SetVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    // Stored even while the voice waits, so Start uses the latest volume.
    it->second.volume = volume;
    if (it->second.busVoice != 0) {
        std::lock_guard<std::mutex> lock(busLock_);
        bus_->SetVolume(it->second.busVoice, std::clamp(volume, 0.0f, 1.0f));
    }
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
}

bool MixerAudio::IsPlaying(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return false;
    }
    const Voice& voice = it->second;
    if (voice.busVoice == 0) {
        // A waiting one-shot counts as playing for its length from the moment it was asked for,
        // matching the cut-off in Pump.
        return voice.loop || Now() - voice.asked < voice.length;
    }
    // The mutex is not recursive, so IsPlaying must not be called with busLock_ held.
    std::lock_guard<std::mutex> lock(busLock_);
    return bus_->IsPlaying(voice.busVoice);
}

double MixerAudio::ClipLength(const std::string& clip) const {
    Slot* slot = Find(clip);
    if (slot && slot->ready.load(std::memory_order_acquire)) {
        return slot->length;
    }
    // Until the slot is ready its length may still be being written by a worker, so the recipe is
    // loaded here instead; 0 when that fails.
    auto recipe = AudioRecipe::Load(clip);
    return recipe ? recipe->length : 0;
}

}  // namespace zx::sdl
