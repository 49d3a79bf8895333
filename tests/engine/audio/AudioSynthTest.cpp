// What the synthesiser sounds like, measured on its samples: noise is loud, centred and broadband, each seed
// its own, and every drum hit made of noise is heard. A comparison of two renders would pass on silence.
#include "engine/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/common/RecipeText.h"

namespace zx {
namespace {

constexpr int kRate = 22050;

struct Measure {
    double rms = 0;
    double peak = 0;
    double mean = 0;
    double crossings = 0;  // sign changes per sample
    double edge = 0;       // RMS of the sample-to-sample difference over the RMS: high for bright sounds
};

Measure MeasureOf(const std::vector<float>& samples) {
    Measure m;
    if (samples.size() < 2) {
        return m;
    }
    double square = 0;
    double sum = 0;
    double difference = 0;
    int changes = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        square += double(samples[i]) * samples[i];
        sum += samples[i];
        m.peak = std::max(m.peak, std::abs(double(samples[i])));
        if (i > 0) {
            double d = double(samples[i]) - samples[i - 1];
            difference += d * d;
            changes += (samples[i] > 0) != (samples[i - 1] > 0);
        }
    }
    const double n = double(samples.size());
    m.rms = std::sqrt(square / n);
    m.mean = sum / n;
    m.crossings = changes / (n - 1);
    m.edge = m.rms > 0 ? std::sqrt(difference / (n - 1)) / m.rms : 0;
    return m;
}

AudioRecipe NoiseRecipe(uint32_t seed) {
    AudioVoice noise;
    noise.wave = AudioVoice::Wave::Noise;
    noise.length = 0.5;
    noise.gain = 0.5;
    noise.attack = 0.001;
    noise.decay = 0.001;
    noise.sustain = 1;
    noise.release = 0.001;
    noise.seed = seed;
    AudioRecipe recipe;
    recipe.length = noise.End();
    recipe.voices = {noise};
    return recipe;
}

TEST(AudioSynthTest, NoiseIsLoudCentredAndBroadband) {
    Measure m = MeasureOf(SynthesizeRecipe(NoiseRecipe(1), kRate));
    // White noise uniform in [-1, 1] at gain 0.5 has an RMS of 0.5 / sqrt(3).
    EXPECT_NEAR(m.rms, 0.5 / std::sqrt(3.0), 0.03);
    EXPECT_NEAR(m.mean, 0, 0.02);
    EXPECT_GT(m.crossings, 0.35) << "noise changes sign about every other sample";
    EXPECT_GT(m.edge, 1.0);
}

TEST(AudioSynthTest, EachSeedIsItsOwnNoiseAndTheSameSeedRepeats) {
    std::vector<float> a = SynthesizeRecipe(NoiseRecipe(1), kRate);
    std::vector<float> b = SynthesizeRecipe(NoiseRecipe(2), kRate);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, SynthesizeRecipe(NoiseRecipe(1), kRate));
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        same += a[i] == b[i];
    }
    EXPECT_LT(same, a.size() / 100);
}

struct DrumCase {
    const char* name;
    const char* hit;
    double minEdge;  // how bright it must be: hats are noise alone, the snare and clap partly
};

class DrumHitTest : public ::testing::TestWithParam<DrumCase> {};

TEST_P(DrumHitTest, IsHeardWithTheBrightnessOfItsNoise) {
    const DrumCase& c = GetParam();
    AudioRecipe recipe = test::ReadRecipe(
        std::string(R"({"music": {"tracks": [{"drums": true, "patterns": [")") + c.hit + R"("]}]}})");
    Measure m = MeasureOf(SynthesizeRecipe(recipe, kRate));
    EXPECT_GT(m.peak, 0.01) << "the hit is silent";
    EXPECT_GT(m.edge, c.minEdge);
}

INSTANTIATE_TEST_SUITE_P(Kit, DrumHitTest,
                         ::testing::Values(DrumCase{"ClosedHat", "h", 1.0}, DrumCase{"OpenHat", "o", 1.0},
                                           DrumCase{"Snare", "s", 0.3}, DrumCase{"Clap", "c", 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
