// The master bus: voices mixed with headroom and a limiter, and the boss fight played into a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/MasterBus.h"

namespace zx {
namespace {

// Plays clips into a master bus and checks the floats it mixes. Constant clips give levels that
// can be worked out by hand, while clips synthesized from named recipes replay a whole fight in
// blocks of 512 frames. A bus keeps its voices and its gain between calls, so each block pulled
// through MixBlock goes on where the one before it stopped.
constexpr int kRate = 44100;
using Clip = std::shared_ptr<const std::vector<float>>;

Clip Constant(float value, int frames) {
    return std::make_shared<std::vector<float>>(size_t(frames), value);
}

Clip Recipe(const std::string& name) {
    auto recipe = AudioRecipe::Load(name);
    // EXPECT is used because ASSERT returns no value and this function has to return a clip; a
    // failed load is reported by name and gives an empty one.
    EXPECT_TRUE(recipe) << name;
    return std::make_shared<std::vector<float>>(recipe ? SynthesizeRecipe(*recipe, kRate)
                                                       : std::vector<float>{});
}

// The channel count has to match the one the bus was built with: Mix is told only the frames, so
// 100 frames on 2 channels need room for 200 floats.
std::vector<float> MixBlock(MasterBus& bus, int frames, int channels = 1) {
    std::vector<float> out(size_t(frames) * size_t(channels));
    bus.Mix(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

TEST(MasterBusTest, QuietVoicesPassWithOnlyTheHeadroomOnEveryChannel) {
    MasterBus bus(kRate, 2);
    bus.Play(Constant(0.4f, 100), 1, false);
    bus.Play(Constant(0.2f, 100), 0.5f, false);
    auto out = MixBlock(bus, 100, 2);
    for (float s : out) {
        // 0.4 at full volume plus 0.2 at half volume is 0.5, and the headroom factor of 0.5 makes
        // it 0.25, too quiet for the limiter to act.
        ASSERT_FLOAT_EQ(s, (0.4f + 0.1f) * 0.5f);
    }
    EXPECT_FLOAT_EQ(bus.Gain(), 1);
}

TEST(MasterBusTest, AVoiceEndsAfterItsLastSampleAndALoopWraps) {
    MasterBus bus(kRate, 1);
    int once = bus.Play(Constant(1, 30), 1, false);
    int looped = bus.Play(std::make_shared<std::vector<float>>(std::vector<float>{0.2f, 0.4f}), 1, true);
    auto out = MixBlock(bus, 40);
    EXPECT_FALSE(bus.IsPlaying(once));
    EXPECT_TRUE(bus.IsPlaying(looped));
    // After the one-shot ends only the loop remains, alternating its two samples at half level.
    EXPECT_FLOAT_EQ(out[30], 0.1f);
    EXPECT_FLOAT_EQ(out[31], 0.2f);
    EXPECT_FLOAT_EQ(out[39], 0.2f);
    bus.SetVolume(looped, 0);
    EXPECT_EQ(Peak(MixBlock(bus, 10)), 0);
    bus.Stop(looped);
    EXPECT_EQ(bus.VoiceCount(), 0);
}

TEST(MasterBusTest, ALoudBurstIsHeldAtTheCeilingAndTheGainRecoversAfterIt) {
    MasterBus bus(kRate, 1);
    for (int i = 0; i < 8; ++i) {
        bus.Play(Constant(0.9f, kRate / 10), 1, false);
    }
    bus.Play(Constant(0.5f, kRate * 3), 1, false);
    auto loud = MixBlock(bus, kRate / 10);
    EXPECT_LE(Peak(loud), MasterBus::Settings{}.ceiling + 1e-6f);
    // The burst sums to 8 * 0.9 + 0.5 = 7.7, or 3.85 after headroom; even a gain of 0.3 would let
    // 1.155 through.
    EXPECT_LT(bus.Gain(), 0.3f);
    // This block ends 1.6 seconds into the 3 second voice, so its last sample is that voice at 0.5
    // * 0.5 = 0.25 and not the silence after it.
    auto after = MixBlock(bus, kRate * 3 / 2);
    EXPECT_GT(bus.Gain(), 0.99f);
    EXPECT_NEAR(after.back(), 0.25f, 0.005f);
}

// The boss fight on a route level: the walk-in sound, one of three hit sounds with the strike a second
// later, the win jingle and the boss's fall, all over the looping fight music.
struct FightCase {
    const char* name;
    int hitSound;
};

class BossFightMixTest : public ::testing::TestWithParam<FightCase> {};

TEST_P(BossFightMixTest, NeverReachesFullScale) {
    struct Cue {
        double at;
        std::string clip;
    };
    // Kept in order of time, since the mixing loop walks the list with one index and stops at the
    // first cue not yet due.
    const std::vector<Cue> cues = {{0, "sfx_6"},
                                   {1, "sfx_" + std::to_string(GetParam().hitSound)},
                                   {1, "sfx_13"},
                                   {3.5, "sfx_7"},
                                   {4.5, "sfx_8"}};
    MasterBus bus(kRate, 2);
    Clip music = Recipe("music_1");
    bus.Play(music, 1, true);
    // The same voices summed as they are, to show the moment would clip without the bus.
    std::vector<Clip> clips;
    for (const Cue& cue : cues) {
        clips.push_back(Recipe(cue.clip));
    }
    const int frames = int(6.5 * kRate);
    std::vector<float> raw(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        raw[size_t(i)] = (*music)[size_t(i) % music->size()];
    }
    for (size_t c = 0; c < cues.size(); ++c) {
        int start = int(cues[c].at * kRate);
        for (size_t i = 0; i < clips[c]->size() && start + int(i) < frames; ++i) {
            raw[size_t(start) + i] += (*clips[c])[i];
        }
    }
    // If the plain sum stayed below 1, the checks on the bus would pass without any limiting.
    ASSERT_GT(Peak(raw), 1.0f) << "the fight should be loud enough to clip when summed plainly";

    std::vector<float> mixed;
    size_t next = 0;
    const int block = 512;
    for (int done = 0; done < frames; done += block) {
        // Voices start on block boundaries: the cue at 1 second is frame 44100, so it enters with
        // the block at 44544, 444 frames later than in the plain sum.
        while (next < cues.size() && int(cues[next].at * kRate) <= done) {
            bus.Play(clips[next], 1, false);
            ++next;
        }
        auto out = MixBlock(bus, std::min(block, frames - done), 2);
        mixed.insert(mixed.end(), out.begin(), out.end());
    }
    int atFullScale =
        int(std::count_if(mixed.begin(), mixed.end(), [](float s) { return std::abs(s) >= 1; }));
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LE(Peak(mixed), MasterBus::Settings{}.ceiling + 1e-6f);
    // Limiting is not silencing: the fight stays clearly audible.
    EXPECT_GT(Peak(mixed), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(HitSounds, BossFightMixTest,
                         ::testing::Values(FightCase{"FirstHitSound", 0}, FightCase{"SecondHitSound", 1},
                                           FightCase{"ThirdHitSound", 2}),
                         [](const ::testing::TestParamInfo<FightCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zx
