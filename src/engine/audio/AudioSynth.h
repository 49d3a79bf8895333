// The synthesiser: renders a sound recipe to mono samples in [-1, 1] at a given rate.
#pragma once

#include <vector>

#include "engine/audio/AudioRecipe.h"

namespace zx {

std::vector<float> SynthesizeRecipe(const AudioRecipe& recipe, int sampleRate);

}  // namespace zx
