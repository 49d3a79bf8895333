// Feeds arbitrary bytes to the sound recipe reader; whatever it accepts must be a clip the synthesiser can
// make: a length within the longest clip and voices with finite, non-negative timing and pitch.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "engine/audio/AudioRecipe.h"

namespace {

constexpr double kLongestClip = 300;

bool Playable(const zx::AudioVoice& voice) {
    return std::isfinite(voice.start) && voice.start >= 0 && std::isfinite(voice.length) &&
           voice.length > 0 && std::isfinite(voice.freq) && voice.freq >= 0 && std::isfinite(voice.to) &&
           voice.to >= 0 && std::isfinite(voice.End());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    // The reader takes a std::string, so the copy is unavoidable; it holds exactly the input's bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<zx::AudioRecipe> recipe = zx::AudioRecipe::FromJson(text, "fuzz", error);
    if (!recipe) {
        // A refusal always says why.
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!(recipe->length > 0 && recipe->length <= kLongestClip) || recipe->voices.empty()) {
        std::abort();
    }
    for (const zx::AudioVoice& voice : recipe->voices) {
        if (!Playable(voice)) {
            std::abort();
        }
    }
    return 0;
}
