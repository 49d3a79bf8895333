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

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"

namespace zx {
namespace {

using Json = nlohmann::json;

constexpr double kLongestClip = 300;

class Reader {
  public:
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) {
            error = where + ": " + what;
        }
        return false;
    }

    bool Fields(const Json& value, const std::string& where, const std::set<std::string>& known) {
        if (!value.is_object()) {
            return Fail(where, "expected an object");
        }
        for (const auto& [key, unused] : value.items()) {
            if (!known.count(key)) {
                return Fail(where, "unknown field '" + key + "'");
            }
        }
        return true;
    }

    bool Number(const Json& object, const char* key, const std::string& where, double low, double high,
                double& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_number()) {
            return Fail(where, std::string("'") + key + "' must be a number");
        }
        double value = found->get<double>();
        if (!(value >= low && value <= high)) {
            std::ostringstream range;
            range << "'" << key << "' must be within [" << low << ", " << high << "]";
            return Fail(where, range.str());
        }
        out = value;
        return true;
    }

    bool Text(const Json& object, const char* key, const std::string& where, std::string& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_string()) {
            return Fail(where, std::string("'") + key + "' must be a string");
        }
        out = found->get<std::string>();
        return true;
    }

    bool Flag(const Json& object, const char* key, const std::string& where, bool& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_boolean()) {
            return Fail(where, std::string("'") + key + "' must be true or false");
        }
        out = found->get<bool>();
        return true;
    }

    bool Pitch(const Json& object, const char* key, const std::string& where, double& out) {
        std::string note;
        if (!Text(object, key, where, note) || note.empty()) {
            return error.empty();
        }
        auto freq = NoteFrequency(note);
        if (!freq) {
            return Fail(where, "'" + note + "' is not a note (like A4, C#5, Bb3)");
        }
        out = *freq;
        return true;
    }
};

const std::set<std::string> kSoundFields = {"wave",    "gain",     "attack",  "decay",    "sustain",
                                            "release", "duty",     "vibrato", "arpeggio", "arpeggioStep",
                                            "lowpass", "highpass", "seed",    "sweep"};

// The fields that shape how a voice sounds, shared by effect voices and music tracks.
bool ReadSound(Reader& in, const Json& item, const std::string& where, AudioVoice& voice) {
    std::string wave = "sine";
    if (!in.Text(item, "wave", where, wave)) {
        return false;
    }
    static const std::map<std::string, AudioVoice::Wave> waves = {{"sine", AudioVoice::Wave::Sine},
                                                                  {"square", AudioVoice::Wave::Square},
                                                                  {"triangle", AudioVoice::Wave::Triangle},
                                                                  {"saw", AudioVoice::Wave::Saw},
                                                                  {"noise", AudioVoice::Wave::Noise}};
    auto found = waves.find(wave);
    if (found == waves.end()) {
        return in.Fail(where, "unknown wave '" + wave + "' (sine, square, triangle, saw or noise)");
    }
    voice.wave = found->second;
    std::string sweep = "exp";
    double seed = voice.seed;
    bool ok = in.Number(item, "gain", where, 0, 4, voice.gain) &&
              in.Number(item, "attack", where, 0, 10, voice.attack) &&
              in.Number(item, "decay", where, 0, 10, voice.decay) &&
              in.Number(item, "sustain", where, 0, 1, voice.sustain) &&
              in.Number(item, "release", where, 0, 10, voice.release) &&
              in.Number(item, "duty", where, 0.01, 0.99, voice.duty) &&
              in.Number(item, "arpeggioStep", where, 0.005, 10, voice.arpeggioStep) &&
              in.Number(item, "lowpass", where, 0, 22000, voice.lowpass) &&
              in.Number(item, "highpass", where, 0, 22000, voice.highpass) &&
              in.Number(item, "seed", where, 0, 4294967295.0, seed) && in.Text(item, "sweep", where, sweep);
    if (!ok) {
        return false;
    }
    voice.seed = static_cast<uint32_t>(seed);
    if (sweep != "exp" && sweep != "linear") {
        return in.Fail(where, "'sweep' is exp or linear");
    }
    voice.linearSweep = sweep == "linear";
    if (auto vibrato = item.find("vibrato"); vibrato != item.end()) {
        if (!vibrato->is_array() || vibrato->size() != 2 || !(*vibrato)[0].is_number() ||
            !(*vibrato)[1].is_number()) {
            return in.Fail(where, "'vibrato' is [rate Hz, depth semitones]");
        }
        voice.vibratoRate = (*vibrato)[0].get<double>();
        voice.vibratoDepth = (*vibrato)[1].get<double>();
        if (!(voice.vibratoRate >= 0 && voice.vibratoRate <= 50 && std::abs(voice.vibratoDepth) <= 12)) {
            return in.Fail(where, "'vibrato' is out of range");
        }
    }
    if (auto arpeggio = item.find("arpeggio"); arpeggio != item.end()) {
        if (!arpeggio->is_array() || arpeggio->empty()) {
            return in.Fail(where, "'arpeggio' is a non-empty list of semitone offsets");
        }
        for (const Json& step : *arpeggio) {
            if (!step.is_number() || std::abs(step.get<double>()) > 48) {
                return in.Fail(where, "'arpeggio' offsets are numbers within +-48");
            }
            voice.arpeggio.push_back(step.get<double>());
        }
    }
    return true;
}

bool ReadVoices(Reader& in, const Json& list, AudioRecipe& recipe) {
    if (!list.is_array()) {
        return in.Fail("voices", "expected a list");
    }
    std::set<std::string> fields = kSoundFields;
    fields.insert({"start", "length", "freq", "to", "note", "toNote", "repeat", "every", "stepPitch"});
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        std::string where = "voices[" + std::to_string(i) + "]";
        AudioVoice voice;
        voice.seed = static_cast<uint32_t>(i + 1);
        double repeat = 1, every = 0, stepPitch = 0;
        bool ok =
            in.Fields(item, where, fields) && ReadSound(in, item, where, voice) &&
            in.Number(item, "start", where, 0, kLongestClip, voice.start) &&
            in.Number(item, "length", where, 0.001, kLongestClip, voice.length) &&
            in.Number(item, "freq", where, 1, 20000, voice.freq) &&
            in.Pitch(item, "note", where, voice.freq) && in.Number(item, "to", where, 0, 20000, voice.to) &&
            in.Pitch(item, "toNote", where, voice.to) && in.Number(item, "repeat", where, 1, 64, repeat) &&
            in.Number(item, "every", where, 0, kLongestClip, every) &&
            in.Number(item, "stepPitch", where, -24, 24, stepPitch);
        if (!ok) {
            return false;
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
    return true;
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

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token != "|") {
            tokens.push_back(token);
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

// Expands one track's patterns into voices; returns the track's length in steps.
bool ReadTrack(Reader& in, const Json& item, const std::string& where, double stepSeconds, size_t trackIndex,
               std::vector<AudioVoice>& out, int& steps) {
    std::set<std::string> fields = kSoundFields;
    fields.insert({"patterns", "order", "repeat", "transpose", "legato", "drums"});
    AudioVoice sound;
    double repeat = 1, transpose = 0, legato = 0.85;
    bool drums = false;
    if (!in.Fields(item, where, fields) || !ReadSound(in, item, where, sound) ||
        !in.Number(item, "repeat", where, 1, 64, repeat) ||
        !in.Number(item, "transpose", where, -48, 48, transpose) ||
        !in.Number(item, "legato", where, 0.05, 1, legato) || !in.Flag(item, "drums", where, drums)) {
        return false;
    }
    auto patterns = item.find("patterns");
    if (patterns == item.end() || !patterns->is_array() || patterns->empty()) {
        return in.Fail(where, "'patterns' is a non-empty list of step strings");
    }
    std::vector<std::vector<std::string>> parsed;
    for (const Json& pattern : *patterns) {
        if (!pattern.is_string() || Tokens(pattern.get<std::string>()).empty()) {
            return in.Fail(where, "each pattern is a non-empty string of steps");
        }
        parsed.push_back(Tokens(pattern.get<std::string>()));
    }
    std::vector<size_t> order;
    if (auto list = item.find("order"); list != item.end()) {
        if (!list->is_array() || list->empty()) {
            return in.Fail(where, "'order' is a non-empty list of pattern indices");
        }
        for (const Json& index : *list) {
            if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
                index.get<int64_t>() >= static_cast<int64_t>(parsed.size())) {
                return in.Fail(where, "'order' holds indices into 'patterns'");
            }
            order.push_back(index.get<size_t>());
        }
    } else {
        for (size_t i = 0; i < parsed.size(); ++i) {
            order.push_back(i);
        }
    }
    std::vector<std::string> sequence;
    for (int r = 0; r < static_cast<int>(repeat); ++r) {
        for (size_t index : order) {
            sequence.insert(sequence.end(), parsed[index].begin(), parsed[index].end());
        }
    }
    steps = static_cast<int>(sequence.size());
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
                if (part.size() != 1 || std::string("ksohc").find(part[0]) == std::string::npos) {
                    return in.Fail(where, "drum step '" + token + "' is not made of k, s, h, o, c");
                }
                AddDrum(part[0], at, sound.gain, seed++, out);
                continue;
            }
            auto freq = NoteFrequency(part);
            if (!freq) {
                return in.Fail(where, "step '" + token + "' is not a note, '-' or '.'");
            }
            AudioVoice note = sound;
            note.start = at;
            note.length = std::max(0.02, double(held) * stepSeconds * legato);
            note.freq = *freq * shift;
            note.seed = seed++;
            out.push_back(note);
        }
    }
    return true;
}

bool ReadMusic(Reader& in, const Json& music, AudioRecipe& recipe, double& musicLength) {
    if (!in.Fields(music, "music", {"tempo", "stepBeats", "tracks"})) {
        return false;
    }
    double tempo = 120, stepBeats = 0.5;
    if (!in.Number(music, "tempo", "music", 30, 300, tempo) ||
        !in.Number(music, "stepBeats", "music", 0.0625, 4, stepBeats)) {
        return false;
    }
    auto tracks = music.find("tracks");
    if (tracks == music.end() || !tracks->is_array() || tracks->empty()) {
        return in.Fail("music", "'tracks' is a non-empty list");
    }
    double stepSeconds = 60.0 / tempo * stepBeats;
    int longest = 0;
    for (size_t i = 0; i < tracks->size(); ++i) {
        int steps = 0;
        if (!ReadTrack(in, (*tracks)[i], "music.tracks[" + std::to_string(i) + "]", stepSeconds, i,
                       recipe.voices, steps)) {
            return false;
        }
        longest = std::max(longest, steps);
    }
    musicLength = longest * stepSeconds;
    return true;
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
    const Json& doc = parsed.value;
    Reader in;
    AudioRecipe recipe;
    recipe.name = name;
    double length = 0, musicLength = 0;
    bool ok = parsed.Ok() || in.Fail("file", parsed.error);
    ok = ok && in.Fields(doc, "recipe", {"about", "gain", "length", "loop", "echo", "voices", "music"}) &&
         in.Text(doc, "about", "recipe", recipe.about) &&
         in.Number(doc, "gain", "recipe", 0, 4, recipe.gain) &&
         in.Number(doc, "length", "recipe", 0.001, kLongestClip, length);
    if (ok && doc.contains("echo")) {
        const Json& echo = doc["echo"];
        ok = in.Fields(echo, "echo", {"delay", "feedback", "mix"}) &&
             in.Number(echo, "delay", "echo", 0.001, 2, recipe.echoDelay) &&
             in.Number(echo, "feedback", "echo", 0, 0.9, recipe.echoFeedback) &&
             in.Number(echo, "mix", "echo", 0, 1, recipe.echoMix);
    }
    if (ok && doc.contains("voices")) {
        ok = ReadVoices(in, doc["voices"], recipe);
    }
    bool music = ok && doc.contains("music");
    if (music) {
        ok = ReadMusic(in, doc["music"], recipe, musicLength);
    }
    recipe.loop = music;
    ok = ok && in.Flag(doc, "loop", "recipe", recipe.loop);
    if (ok && recipe.voices.empty()) {
        ok = in.Fail("recipe", "no voices and no music: the clip would be silent");
    }
    if (!ok) {
        error = in.error;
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
        error = "recipe: the clip is longer than 300 s";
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
