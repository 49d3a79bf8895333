// Sound from recipes: reading them, the synthesiser, the silent back end's timing, the mixer back end.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DataPath.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioNullBackend.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSynth.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "platform/sdl/audio/MixerAudio.h"
#include "tests/common/RecipeText.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using test::ReadRecipe;

int ZeroCrossings(const std::vector<float>& pcm) {
    int crossings = 0;
    for (size_t i = 1; i < pcm.size(); ++i) {
        crossings += (pcm[i - 1] < 0) != (pcm[i] < 0) ? 1 : 0;
    }
    return crossings;
}

// 440 cycles in one second make 880 crossings, with 4 allowed for the ends. The gain of 3 would
// push the wave far out of range, so a peak between 0.9 and 0.951 shows the synthesiser holds loud
// voices to just under full scale without making them quiet.
TEST(AudioSynthTest, ASineHasItsPitchAndStaysWithinRange) {
    AudioRecipe r =
        ReadRecipe(R"({"length": 1, "voices": [{"freq": 440, "length": 1, "gain": 3, "attack": 0}]})");
    std::vector<float> pcm = SynthesizeRecipe(r, 8000);
    ASSERT_EQ(pcm.size(), 8000u);
    EXPECT_NEAR(ZeroCrossings(pcm), 880, 4);
    float peak = 0;
    for (float s : pcm) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 0.951f);
    EXPECT_GT(peak, 0.9f);
}

// The voice starts at 0.9 s and lasts 0.5 s, so 0.4 s of it falls past the end of a 1 s clip. At
// 1000 samples a second that tail lands on samples 0 to 399 of the loop; the one-shot has to stay
// exactly silent there.
TEST(AudioSynthTest, ALoopWrapsItsTailOntoTheStartAndAOneShotDoesNot) {
    const char* text = R"({"length": 1, "loop": %s, "voices": [{"freq": 100, "start": 0.9, "length": 0.5}]})";
    char looped[256], once[256];
    // The recipe text is itself the format string, so a percent sign added to it would be read as
    // another conversion.
    std::snprintf(looped, sizeof looped, text, "true");
    std::snprintf(once, sizeof once, text, "false");
    std::vector<float> a = SynthesizeRecipe(ReadRecipe(looped), 1000);
    std::vector<float> b = SynthesizeRecipe(ReadRecipe(once), 1000);
    auto energy = [](const std::vector<float>& pcm, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            sum += pcm[i] * pcm[i];
        }
        return sum;
    };
    EXPECT_GT(energy(a, 0, 300), 1.0);
    EXPECT_EQ(energy(b, 0, 300), 0.0);
}

// The samples are compared exactly, so noise may not depend on a clock or on random state left
// over from an earlier call.
TEST(AudioSynthTest, NoiseIsTheSameEveryTime) {
    AudioRecipe r = ReadRecipe(R"({"voices": [{"wave": "noise", "length": 0.1, "lowpass": 3000}]})");
    EXPECT_EQ(SynthesizeRecipe(r, 8000), SynthesizeRecipe(r, 8000));
}

// The tests move the clock by hand, so playing times are checked without waiting. The recipe cache
// is emptied around each test so that recipes come from the data root in force.
class NullAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDataRoot(test::FixtureRoot());
        AudioRecipe::ClearCache();
        Time::realtimeSinceStartup = 100;
    }
    void TearDown() override {
        SetDataRoot("");
        AudioRecipe::ClearCache();
    }
    NullAudioBackend audio;
};

// The clip lasts 0.25 s and starts at 100, so the checks fall just either side of 100.25 and leave
// rounding at the exact end out of it.
TEST_F(NullAudioTest, AVoicePlaysForItsClipsLength) {
    int voice = audio.Play("beep", 0.5f, false);
    ASSERT_NE(voice, 0);
    EXPECT_NEAR(audio.ClipLength("beep"), 0.25, 1e-9);
    Time::realtimeSinceStartup = 100.24;
    EXPECT_TRUE(audio.IsPlaying(voice));
    Time::realtimeSinceStartup = 100.26;
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, LoopsPlayUntilStoppedAndVolumesAreKept) {
    int voice = audio.Play("hum", 1, true);
    // Far beyond the clip's own length, so a voice still playing here can only be looping.
    Time::realtimeSinceStartup = 200;
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.SetVolume(voice, 0);
    EXPECT_EQ(audio.VolumeOf(voice), 0);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, AClipWithNoRecipeDoesNotPlayAndIsLoggedOnce) {
    // Must exist before the first Play, since lines are counted only while it lives. Play is then
    // called twice to show that the second failure stays quiet.
    test::LogCounter log("no_such_clip");
    EXPECT_EQ(audio.Play("no_such_clip", 1, false), 0);
    EXPECT_EQ(audio.Play("no_such_clip", 1, false), 0);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(NullAudioTest, AnAudioSourceStopsWhenItsObjectGoesInactive) {
    Engine engine;
    Time::realtimeSinceStartup = 100;
    GameObject* object = NewObject("Player");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "hum";
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The clip loops and the clock stands still, so it is the deactivation that ends the sound and
    // not the clip running out.
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->clip = "";
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDataRoot(test::FixtureRoot());
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // on a mixer that did not open.
        ASSERT_TRUE(mixer.Open(error)) << error;
    }
    void TearDown() override { SetDataRoot(""); }
    sdl::MixerAudio mixer;
};

TEST_F(MixerAudioTest, PlaysPreparedClipsAndStopsThem) {
    mixer.Prepare({"beep", "hum"});
    // Waiting first makes the checks on Ready and ClipLength independent of how long the clips
    // take to make.
    mixer.WaitUntilReady();
    ASSERT_TRUE(mixer.Ready("hum"));
    EXPECT_NEAR(mixer.ClipLength("hum"), 0.5, 1e-9);
    int voice = mixer.Play("hum", 0.5f, true);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Play("no_such_clip", 1, false), 0);
}

TEST_F(MixerAudioTest, ThePoolOfChannelsGrowsWhenAllAreBusy) {
    mixer.Prepare({"hum"});
    mixer.WaitUntilReady();
    std::vector<int> voices;
    // Loops do not run out, so all 40 voices must still hold a channel when they are checked, the
    // earliest included.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(mixer.Play("hum", 0.1f, true));
    }
    for (int voice : voices) {
        EXPECT_TRUE(mixer.IsPlaying(voice));
    }
}

TEST_F(MixerAudioTest, ALoopAskedForBeforeItIsMadeStartsWhenReady) {
    mixer.Prepare({"hum"});
    // Asked for with no wait after Prepare, so the clip may or may not be made yet. Either way the
    // caller gets a voice that counts as playing, and the same voice stays good once the clip is
    // ready.
    int voice = mixer.Play("hum", 1, true);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.WaitUntilReady();
    EXPECT_TRUE(mixer.IsPlaying(voice));
}

// The loading screen waits while a clip is being made; a made clip, or one nobody asked for, never holds
// it up.
TEST_F(MixerAudioTest, AClipIsBeingMadeOnlyUntilItIsReady) {
    EXPECT_FALSE(mixer.Making("hum"));
    mixer.Prepare({"beep", "hum"});
    // Nothing is checked between Prepare and this wait, because the answer there would depend on
    // how far the work had got.
    mixer.WaitUntilReady();
    EXPECT_FALSE(mixer.Making("hum"));
    EXPECT_FALSE(mixer.Making("no_such_clip"));
}

}  // namespace
}  // namespace zx
