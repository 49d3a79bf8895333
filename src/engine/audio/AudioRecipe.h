// Sound recipes (data/sound/NAME.json): the voices of an effect, or a tune of note patterns, that the
// synthesiser turns into PCM. Every clip of the game is made this way from text; no recorded audio ships.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zx {

// One sounding note: a waveform with a pitch path and an envelope.
struct AudioVoice {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    double start = 0;          // seconds into the clip
    double length = 0.1;       // seconds held before the release
    double freq = 440;         // Hz at the start
    double to = 0;             // Hz at the end of `length`; 0 keeps the pitch
    bool linearSweep = false;  // else the pitch moves evenly in octaves
    double gain = 0.5;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;  // seconds, except sustain (level)
    double duty = 0.5;                         // high share of a square wave's cycle
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    std::vector<double> arpeggio;              // semitone offsets stepped through in turn
    double arpeggioStep = 0.06;                // seconds per arpeggio note
    double lowpass = 0, highpass = 0;          // Hz, 0 for none
    uint32_t seed = 1;                         // noise source

    double End() const { return start + length + release; }
};

struct AudioRecipe {
    std::string name;
    std::string about;
    double gain = 1;
    bool loop = false;  // made to loop: what sounds past the end wraps onto the start
    double length = 0;  // seconds; always > 0 once read
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<AudioVoice> voices;  // music patterns are expanded into voices when read

    // Reads recipe text; nullopt with `error` set (where and what) when it is malformed.
    static std::optional<AudioRecipe> FromJson(const std::string& text, const std::string& name,
                                               std::string& error);
    // Cached by name (the stem under data/sound); null when missing or malformed, which is logged once.
    static std::shared_ptr<const AudioRecipe> Load(const std::string& name);
    static void ClearCache();
};

// Pitch of a note name such as "A4", "C#5" or "Bb3"; nullopt for anything else.
std::optional<double> NoteFrequency(const std::string& note);

}  // namespace zx
