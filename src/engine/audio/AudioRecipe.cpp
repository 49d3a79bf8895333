// Sound recipe files: reading and checking data/sound/NAME.json, expanding tunes into voices, and the cache.
//
//   {"about": "what it is", "gain": 1, "length": 0.3, "loop": false,
//    "echo": {"delay": 0.12, "feedback": 0.3, "mix": 0.3},
//    "voices": [{"wave": "square", "start": 0, "length": 0.1, "freq": 880, "to": 440, "sweep": "linear",
//                "note": "A5", "toNote": "A4", "gain": 0.5, "attack": 0.005, "decay": 0.05, "sustain": 0.7,
//                "release": 0.05, "duty": 0.5, "vibrato": [6, 0.3], "arpeggio": [0, 4, 7], "arpeggioStep":
//                0.05, "lowpass": 4000, "highpass": 100, "seed": 3, "repeat": 3, "every": 0.08, "stepPitch":
//                2}],
//    "music": {"tempo": 120, "stepBeats": 0.5,
//              "tracks": [{"patterns": ["C4 - E4 . G4+B4 - | ..."], "order": [0, 0], "repeat": 2,
//                          "transpose": 0, "legato": 0.85, "drums": false, ...voice sound fields...}]}}
//
// Waves: sine, square, triangle, saw, noise. A pattern step is a note (or notes joined by '+'), '-' to hold
// the one before, '.' for silence; '|' marks bars and is skipped. Drum steps are k (kick), s (snare),
// h (hat), o (open hat), c (clap), also joined by '+'. "length" defaults to the end of the last voice, or
// for music to the length of its longest track; music loops unless "loop" is false. Fields not listed are
// refused so a typo cannot pass silently.
#include "engine/audio/AudioRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"

namespace zx {
namespace {

using Reader = json::JsonReader;

constexpr double kLongestClip = 300;

// The known fields of voices and of tracks: those that shape a sound, which both have, and each one's own.
template <size_t A, size_t B>
constexpr std::array<std::string_view, A + B> Join(const std::array<std::string_view, A>& a,
                                                   const std::array<std::string_view, B>& b) {
    std::array<std::string_view, A + B> all{};
    std::copy(a.begin(), a.end(), all.begin());
    std::copy(b.begin(), b.end(), all.begin() + A);
    return all;
}

constexpr std::array<std::string_view, 14> kSoundFields = {
    "wave",    "gain",     "attack",       "decay",   "sustain",  "release", "duty",
    "vibrato", "arpeggio", "arpeggioStep", "lowpass", "highpass", "seed",    "sweep"};
constexpr auto kVoiceFields =
    Join(kSoundFields, std::array<std::string_view, 9>{"start", "length", "freq", "to", "note", "toNote",
                                                       "repeat", "every", "stepPitch"});
constexpr auto kTrackFields =
    Join(kSoundFields,
         std::array<std::string_view, 6>{"patterns", "order", "repeat", "transpose", "legato", "drums"});
constexpr std::string_view kRecipeFields[] = {"about", "gain", "length", "loop", "echo", "voices", "music"};

// A note name standing for a frequency; absent or empty, the frequency stays as it is.
double PitchOr(const Reader& item, std::string_view key, double fallback) {
    std::string note = item.StringOr(key, "");
    if (note.empty()) {
        return fallback;
    }
    std::optional<double> freq = NoteFrequency(note);
    if (!freq) {
        item.Field(key)->Fail("'" + note + "' is not a note (like A4, C#5, Bb3)");
        return fallback;
    }
    return *freq;
}

// The fields that shape how a voice sounds, shared by effect voices and music tracks.
void ReadSound(const Reader& item, AudioVoice& voice) {
    static const std::map<std::string, AudioVoice::Wave> waves = {{"sine", AudioVoice::Wave::Sine},
                                                                  {"square", AudioVoice::Wave::Square},
                                                                  {"triangle", AudioVoice::Wave::Triangle},
                                                                  {"saw", AudioVoice::Wave::Saw},
                                                                  {"noise", AudioVoice::Wave::Noise}};
    std::string wave = item.StringOr("wave", "sine");
    if (auto found = waves.find(wave); found != waves.end()) {
        voice.wave = found->second;
    } else {
        item.Field("wave")->Fail("unknown wave '" + wave + "' (sine, square, triangle, saw or noise)");
    }
    voice.gain = item.NumberOr("gain", voice.gain, 0, 4);
    voice.attack = item.NumberOr("attack", voice.attack, 0, 10);
    voice.decay = item.NumberOr("decay", voice.decay, 0, 10);
    voice.sustain = item.NumberOr("sustain", voice.sustain, 0, 1);
    voice.release = item.NumberOr("release", voice.release, 0, 10);
    voice.duty = item.NumberOr("duty", voice.duty, 0.01, 0.99);
    voice.arpeggioStep = item.NumberOr("arpeggioStep", voice.arpeggioStep, 0.005, 10);
    voice.lowpass = item.NumberOr("lowpass", voice.lowpass, 0, 22000);
    voice.highpass = item.NumberOr("highpass", voice.highpass, 0, 22000);
    voice.seed = static_cast<uint32_t>(item.NumberOr("seed", voice.seed, 0, 4294967295.0));
    std::string sweep = item.StringOr("sweep", "exp");
    if (sweep != "exp" && sweep != "linear") {
        item.Field("sweep")->Fail("must be \"exp\" or \"linear\"");
    }
    voice.linearSweep = sweep == "linear";
    // [rate Hz, depth semitones]
    if (auto vibrato = item.Has("vibrato") ? item.Array("vibrato", 2, 2) : std::nullopt) {
        voice.vibratoRate = (*vibrato)[0].AsNumber(0, 50).value_or(0);
        voice.vibratoDepth = (*vibrato)[1].AsNumber(-12, 12).value_or(0);
    }
    if (auto arpeggio = item.Has("arpeggio") ? item.Array("arpeggio", 1) : std::nullopt) {
        for (const Reader& step : *arpeggio) {
            voice.arpeggio.push_back(step.AsNumber(-48, 48).value_or(0));
        }
    }
}

void ReadVoices(const Reader& root, AudioRecipe& recipe) {
    std::optional<std::vector<Reader>> list = root.Array("voices");
    for (size_t i = 0; list && i < list->size() && root.Ok(); ++i) {
        const Reader& item = (*list)[i];
        if (!item.ObjectWith(kVoiceFields)) {
            return;
        }
        AudioVoice voice;
        voice.seed = static_cast<uint32_t>(i + 1);
        ReadSound(item, voice);
        voice.start = item.NumberOr("start", voice.start, 0, kLongestClip);
        voice.length = item.NumberOr("length", voice.length, 0.001, kLongestClip);
        voice.freq = PitchOr(item, "note", item.NumberOr("freq", voice.freq, 1, 20000));
        voice.to = PitchOr(item, "toNote", item.NumberOr("to", voice.to, 0, 20000));
        double repeat = item.NumberOr("repeat", 1, 1, 64);
        double every = item.NumberOr("every", 0, 0, kLongestClip);
        double stepPitch = item.NumberOr("stepPitch", 0, -24, 24);
        if (!item.Ok()) {
            return;
        }
        for (int r = 0; r < static_cast<int>(repeat); ++r) {
            AudioVoice copy = voice;
            double shift = std::exp2(stepPitch * r / 12);
            copy.start += every * r;
            copy.freq *= shift;
            copy.to *= shift;
            copy.seed += static_cast<uint32_t>(r) * 7919u;
            recipe.voices.push_back(copy);
        }
    }
}

void ReadEcho(const Reader& root, AudioRecipe& recipe) {
    std::optional<Reader> echo = root.Field("echo");
    if (echo && echo->ObjectWith({"delay", "feedback", "mix"})) {
        recipe.echoDelay = echo->NumberOr("delay", recipe.echoDelay, 0.001, 2);
        recipe.echoFeedback = echo->NumberOr("feedback", recipe.echoFeedback, 0, 0.9);
        recipe.echoMix = echo->NumberOr("mix", recipe.echoMix, 0, 1);
    }
}

// The drum kit: each hit is a few fixed voices.
void AddDrum(char hit, double at, double gain, uint32_t seed, std::vector<AudioVoice>& out) {
    auto voice = [&](AudioVoice::Wave wave, double length, double freq, double to, double level) {
        AudioVoice v;
        v.wave = wave;
        v.start = at;
        v.length = length;
        v.freq = freq;
        v.to = to;
        v.gain = level * gain;
        v.attack = 0.001;
        v.decay = length;
        v.sustain = 0;
        v.release = 0.02;
        v.seed = seed;
        return v;
    };
    switch (hit) {
        case 'k': {
            out.push_back(voice(AudioVoice::Wave::Sine, 0.16, 150, 42, 1.0));
            AudioVoice click = voice(AudioVoice::Wave::Noise, 0.008, 1, 0, 0.25);
            click.highpass = 2000;
            out.push_back(click);
            break;
        }
        case 's': {
            AudioVoice body = voice(AudioVoice::Wave::Triangle, 0.07, 200, 150, 0.45);
            AudioVoice rattle = voice(AudioVoice::Wave::Noise, 0.14, 1, 0, 0.55);
            rattle.highpass = 900;
            rattle.lowpass = 7000;
            out.push_back(body);
            out.push_back(rattle);
            break;
        }
        case 'h':
        case 'o': {
            AudioVoice hat = voice(AudioVoice::Wave::Noise, hit == 'h' ? 0.035 : 0.16, 1, 0, 0.28);
            hat.highpass = 7000;
            out.push_back(hat);
            break;
        }
        case 'c': {
            for (int i = 0; i < 3; ++i) {
                AudioVoice clap = voice(AudioVoice::Wave::Noise, i == 2 ? 0.09 : 0.012, 1, 0, 0.4);
                clap.start = at + 0.011 * i;
                clap.highpass = 1000;
                clap.lowpass = 3500;
                out.push_back(clap);
            }
            break;
        }
        default:
            break;
    }
}

// White space as the classic locale has it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words of a pattern, bar lines left out. Split by hand: a string stream costs more than the rest of
// the tune's reading, and the menu's music is read before its first frame.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        size_t begin = at;
        while (at < text.size() && !IsSpace(text[at])) {
            ++at;
        }
        std::string_view token(text.data() + begin, at - begin);
        if (!token.empty() && token != "|") {
            tokens.emplace_back(token);
        }
    }
    return tokens;
}

std::vector<std::string> Split(const std::string& token) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= token.size()) {
        size_t plus = token.find('+', begin);
        parts.push_back(token.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin));
        if (plus == std::string::npos) {
            break;
        }
        begin = plus + 1;
    }
    return parts;
}

bool IsDrumHit(const std::string& part) {
    return part.size() == 1 && std::string_view("ksohc").find(part[0]) != std::string_view::npos;
}

// One pattern's steps, each checked here so that a fault names the pattern it is in.
std::vector<std::string> ReadPattern(const Reader& pattern, bool drums) {
    std::vector<std::string> steps = Tokens(pattern.AsString().value_or(""));
    if (steps.empty()) {
        pattern.Fail("must hold at least one step");
        return steps;
    }
    for (const std::string& token : steps) {
        if (token == "." || token == "-") {
            continue;
        }
        for (const std::string& part : Split(token)) {
            if (drums && !IsDrumHit(part)) {
                pattern.Fail("drum step '" + token + "' is not made of k, s, h, o, c");
                return {};
            }
            if (!drums && !NoteFrequency(part)) {
                pattern.Fail("step '" + token + "' is not a note, '-' or '.'");
                return {};
            }
        }
    }
    return steps;
}

// The steps of a track in play order: its patterns by "order" (else as listed), all of it "repeat" times.
// A track that would play past the longest clip is refused before it is laid out, so a short file cannot
// ask for millions of notes.
std::vector<std::string> ReadSequence(const Reader& item, bool drums, size_t maxSteps) {
    std::vector<std::vector<std::string>> patterns;
    std::optional<std::vector<Reader>> listed = item.Array("patterns", 1);
    for (size_t i = 0; listed && i < listed->size() && item.Ok(); ++i) {
        patterns.push_back(ReadPattern((*listed)[i], drums));
    }
    std::vector<size_t> order;
    if (item.Has("order")) {
        std::optional<std::vector<Reader>> indices = item.Array("order", 1);
        for (size_t i = 0; indices && i < indices->size() && item.Ok(); ++i) {
            order.push_back(size_t((*indices)[i].AsInt(0, int64_t(patterns.size()) - 1).value_or(0)));
        }
    } else {
        for (size_t i = 0; i < patterns.size(); ++i) {
            order.push_back(i);
        }
    }
    int repeat = static_cast<int>(item.NumberOr("repeat", 1, 1, 64));
    size_t steps = 0;
    for (size_t i = 0; i < order.size() && item.Ok(); ++i) {
        steps += patterns[order[i]].size();
    }
    if (item.Ok() && steps * size_t(repeat) > maxSteps) {
        item.Fail("plays for longer than 300 s");
    }
    std::vector<std::string> sequence;
    for (int r = 0; r < repeat && item.Ok(); ++r) {
        for (size_t index : order) {
            sequence.insert(sequence.end(), patterns[index].begin(), patterns[index].end());
        }
    }
    return sequence;
}

// Expands one track's patterns into voices; returns the track's length in steps.
int ReadTrack(const Reader& item, double stepSeconds, size_t trackIndex, std::vector<AudioVoice>& out) {
    if (!item.ObjectWith(kTrackFields)) {
        return 0;
    }
    AudioVoice sound;
    ReadSound(item, sound);
    double transpose = item.NumberOr("transpose", 0, -48, 48);
    double legato = item.NumberOr("legato", 0.85, 0.05, 1);
    bool drums = item.BoolOr("drums", false);
    std::vector<std::string> sequence = ReadSequence(item, drums, size_t(kLongestClip / stepSeconds));
    if (!item.Ok()) {
        return 0;
    }
    double shift = std::exp2(transpose / 12);
    uint32_t seed = static_cast<uint32_t>(trackIndex * 104729u + 17u);
    for (size_t step = 0; step < sequence.size(); ++step) {
        const std::string& token = sequence[step];
        if (token == "." || token == "-") {
            continue;
        }
        size_t held = 1;
        while (step + held < sequence.size() && sequence[step + held] == "-") {
            ++held;
        }
        double at = double(step) * stepSeconds;
        for (const std::string& part : Split(token)) {
            if (drums) {
                AddDrum(part[0], at, sound.gain, seed++, out);
                continue;
            }
            AudioVoice note = sound;
            note.start = at;
            note.length = std::max(0.02, double(held) * stepSeconds * legato);
            // Every step was checked to be a note when its pattern was read.
            note.freq = NoteFrequency(part).value_or(0) * shift;
            note.seed = seed++;
            out.push_back(note);
        }
    }
    return static_cast<int>(sequence.size());
}

// Returns the tune's length in seconds: that of its longest track.
double ReadMusic(const Reader& root, AudioRecipe& recipe) {
    std::optional<Reader> music = root.Field("music");
    if (!music || !music->ObjectWith({"tempo", "stepBeats", "tracks"})) {
        return 0;
    }
    double tempo = music->NumberOr("tempo", 120, 30, 300);
    double stepBeats = music->NumberOr("stepBeats", 0.5, 0.0625, 4);
    double stepSeconds = 60.0 / tempo * stepBeats;
    std::optional<std::vector<Reader>> tracks = music->Array("tracks", 1);
    int longest = 0;
    for (size_t i = 0; tracks && i < tracks->size() && root.Ok(); ++i) {
        longest = std::max(longest, ReadTrack((*tracks)[i], stepSeconds, i, recipe.voices));
    }
    return longest * stepSeconds;
}

}  // namespace

std::optional<double> NoteFrequency(const std::string& note) {
    static const std::map<char, int> names = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || note.size() > 4 || !names.count(note[0])) {
        return std::nullopt;
    }
    int semitone = names.at(note[0]);
    size_t at = 1;
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    bool negative = at < note.size() && note[at] == '-';
    at += negative ? 1 : 0;
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '9') {
        return std::nullopt;
    }
    int octave = (note[at] - '0') * (negative ? -1 : 1);
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::exp2(fromA4 / 12.0);
}

std::optional<AudioRecipe> AudioRecipe::FromJson(const std::string& text, const std::string& name,
                                                 std::string& error) {
    json::ParseResult parsed = json::Parse(text);
    if (!parsed.Ok()) {
        error = parsed.error;
        return std::nullopt;
    }
    Reader root(parsed.value);
    AudioRecipe recipe;
    recipe.name = name;
    double length = 0, musicLength = 0;
    bool music = root.Has("music");
    if (root.ObjectWith(kRecipeFields)) {
        recipe.about = root.StringOr("about", "");
        recipe.gain = root.NumberOr("gain", recipe.gain, 0, 4);
        length = root.NumberOr("length", 0, 0.001, kLongestClip);
        if (root.Ok() && root.Has("echo")) {
            ReadEcho(root, recipe);
        }
        if (root.Ok() && root.Has("voices")) {
            ReadVoices(root, recipe);
        }
        if (root.Ok() && music) {
            musicLength = ReadMusic(root, recipe);
        }
        recipe.loop = root.BoolOr("loop", music);
        if (root.Ok() && recipe.voices.empty()) {
            root.Fail("no voices and no music: the clip would be silent");
        }
    }
    if (!root.Ok()) {
        error = root.Fault();
        return std::nullopt;
    }
    double end = 0;
    for (const AudioVoice& voice : recipe.voices) {
        end = std::max(end, voice.End());
    }
    if (recipe.echoDelay > 0 && recipe.echoMix > 0) {
        end += recipe.echoDelay * 4;
    }
    recipe.length = length > 0 ? length : music ? musicLength : end;
    if (recipe.length > kLongestClip) {
        error = "the clip is longer than 300 s";
        return std::nullopt;
    }
    return recipe;
}

namespace {

// Main thread only: the synthesiser's worker is handed recipes already read.
std::map<std::string, std::shared_ptr<const AudioRecipe>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const AudioRecipe>> loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<const AudioRecipe> AudioRecipe::Load(const std::string& name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) {
        return it->second;
    }
    std::shared_ptr<const AudioRecipe>& slot = loaded[name];
    std::string path = DataPath("sound/" + name + ".json");
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        Log::Error("sound '" + name + "' has no recipe (data/sound/" + name + ".json); it stays silent");
        return slot;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto recipe = FromJson(text.str(), name, error)) {
        slot = std::make_shared<const AudioRecipe>(std::move(*recipe));
    } else {
        Log::Error("sound '" + name + "' recipe is malformed: " + error);
    }
    return slot;
}

void AudioRecipe::ClearCache() {
    Loaded().clear();
}

}  // namespace zx
