// Sound from recipes: reading them, the synthesiser, the silent back end's timing, the mixer back end.
#include <gtest/gtest.h>

#include <cmath>

#include "SdlTestSupport.h"
#include "core/DataPath.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioNullBackend.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSynth.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "platform/sdl/MixerAudio.h"

namespace zx {
namespace {

// A refused recipe is recorded as a failure but does not end the test: the caller gets an empty
// AudioRecipe and carries on. A test that indexes `voices` therefore has to assert the size first.
AudioRecipe Read(const std::string& text) {
    std::string error;
    auto recipe = AudioRecipe::FromJson(text, "test", error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(AudioRecipe{});
}

struct NoteCase {
    const char* name;
    const char* note;
    double hz;  // 0: not a note
};

class NoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTest, NamesMapToEqualTemperedPitches) {
    auto hz = NoteFrequency(GetParam().note);
    if (GetParam().hz == 0) {
        EXPECT_FALSE(hz);
    } else {
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(hz);
        EXPECT_NEAR(*hz, GetParam().hz, 0.01);
    }
}

// Pitches follow 440 * 2^(semitones from A4 / 12), rounded to two decimals, hence the tolerance of
// 0.01. C4 lies nine semitones below A4, which gives 261.63, and A-1 lies five octaves below, so
// 440 / 32 = 13.75.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteTest,
    ::testing::Values(NoteCase{"ConcertA", "A4", 440}, NoteCase{"MiddleC", "C4", 261.63},
                      NoteCase{"Sharp", "C#5", 554.37}, NoteCase{"Flat", "Bb3", 233.08},
                      NoteCase{"NegativeOctave", "A-1", 13.75}, NoteCase{"UnknownLetterIsNoNote", "H4", 0},
                      NoteCase{"MissingOctaveIsNoNote", "A", 0}, NoteCase{"TwoDigitOctaveIsNoNote", "A44", 0},
                      NoteCase{"LowerCaseIsNoNote", "c4", 0}, NoteCase{"EmptyIsNoNote", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRecipe {
    const char* name;
    const char* text;
    // Only a part of the expected message, so the wording around it may change without breaking
    // the case.
    const char* mentions;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedSayingWhereAndWhat) {
    std::string error;
    EXPECT_FALSE(AudioRecipe::FromJson(GetParam().text, "bad", error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Some cases are wrong only in combination. An order of [1] fails because orders count from zero
// and there is a single pattern; a start of 200 with a length of 200 ends at 400, though neither
// number alone passes 300.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NotJson", "not json", "not valid JSON"},
        BadRecipe{"NotAnObject", "[]", "expected an object"},
        BadRecipe{"NoVoices", R"({"voices": []})", "silent"},
        BadRecipe{"UnknownField", R"({"voice": [{"freq": 440}]})", "unknown field 'voice'"},
        BadRecipe{"UnknownWave", R"({"voices": [{"wave": "organ"}]})", "voices[0]: unknown wave 'organ'"},
        BadRecipe{"NegativeLength", R"({"voices": [{"length": -1}]})", "'length' must be within"},
        BadRecipe{"UnknownNote", R"({"voices": [{"note": "Q4"}]})", "'Q4' is not a note"},
        BadRecipe{"TextFrequency", R"({"voices": [{"freq": "high"}]})", "'freq' must be a number"},
        BadRecipe{"UnknownPatternStep", R"({"music": {"tracks": [{"patterns": ["C4 Z9"]}]}})", "step 'Z9'"},
        BadRecipe{"OrderPastThePatterns", R"({"music": {"tracks": [{"patterns": ["C4"], "order": [1]}]}})",
                  "'order'"},
        BadRecipe{"UnknownDrumStep", R"({"music": {"tracks": [{"drums": true, "patterns": ["k q"]}]}})",
                  "drum step"},
        BadRecipe{"LongerThanTheLimit", R"({"voices": [{"start": 200, "length": 200}]})", "longer than 300"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRecipeTest, LengthComesFromTheVoicesTheEchoOrTheTune) {
    // The latest end wins, not the sum: the first voice ends at 0.2 + 0.1 = 0.3 and the second at
    // 0.5 + 0.1 = 0.6.
    EXPECT_NEAR(
        Read(R"({"voices": [{"length": 0.2, "release": 0.1}, {"start": 0.5, "length": 0.1, "release": 0}]})")
            .length,
        0.6, 1e-9);
    // A length given by the recipe itself takes precedence over where its voices end.
    EXPECT_NEAR(Read(R"({"length": 2, "voices": [{"length": 0.2}]})").length, 2, 1e-9);
    // The echo needs room to die away: after the voice's 0.2 seconds the expected length leaves
    // another 0.4, which is four delays of 0.1.
    EXPECT_NEAR(
        Read(R"({"echo": {"delay": 0.1, "mix": 0.5}, "voices": [{"length": 0.2, "release": 0}]})").length,
        0.6, 1e-9);
    // 120 beats a minute in eighths: four steps are one second, whatever the notes do.
    AudioRecipe tune = Read(R"({"music": {"tempo": 120, "tracks": [{"patterns": ["C4 - . E4"]}]}})");
    EXPECT_NEAR(tune.length, 1.0, 1e-9);
    // The recipe has no "loop" field; a tune loops without being asked to.
    EXPECT_TRUE(tune.loop);
    // Four steps make only two voices, since "-" extends the note before it and "." is a rest.
    // ASSERT guards the indexing below.
    ASSERT_EQ(tune.voices.size(), 2u);
    // A note sounds for 85% of the time it is held: two steps of 0.25 seconds give 0.5, so 0.425
    // is heard.
    EXPECT_NEAR(tune.voices[0].length, 2 * 0.25 * 0.85, 1e-9);  // held for two steps
    EXPECT_NEAR(tune.voices[1].start, 0.75, 1e-9);
}

// The count of 3 includes the first note. The third one is two repeats on: it starts at 2 * 0.2 =
// 0.4 and sits 24 semitones up, two octaves, so 440 * 4 = 1760.
TEST(AudioRecipeTest, RepeatsStepThroughTimeAndPitch) {
    AudioRecipe r =
        Read(R"({"voices": [{"note": "A4", "length": 0.1, "repeat": 3, "every": 0.2, "stepPitch": 12}]})");
    ASSERT_EQ(r.voices.size(), 3u);
    EXPECT_NEAR(r.voices[2].start, 0.4, 1e-9);
    EXPECT_NEAR(r.voices[2].freq, 1760, 1e-6);
}

// Counts sign changes between neighbouring samples. Zero counts as positive, so a wave that passes
// through an exact 0 on its way up or down is counted once. Starting at 1 makes an empty buffer
// give 0.
int ZeroCrossings(const std::vector<float>& pcm) {
    int crossings = 0;
    for (size_t i = 1; i < pcm.size(); ++i) {
        crossings += (pcm[i - 1] < 0) != (pcm[i] < 0) ? 1 : 0;
    }
    return crossings;
}

TEST(AudioSynthTest, ASineHasItsPitchAndStaysWithinRange) {
    AudioRecipe r = Read(R"({"length": 1, "voices": [{"freq": 440, "length": 1, "gain": 3, "attack": 0}]})");
    std::vector<float> pcm = SynthesizeRecipe(r, 8000);
    ASSERT_EQ(pcm.size(), 8000u);
    // Each cycle crosses zero twice, so 440 cycles in one second make 880; the slack covers the
    // ends of the buffer.
    EXPECT_NEAR(ZeroCrossings(pcm), 880, 4);
    float peak = 0;
    for (float s : pcm) {
        peak = std::max(peak, std::abs(s));
    }
    // With a gain of 3 the raw sine would go far beyond 1. The two bounds together require the
    // output to be held under the ceiling while still coming close to it.
    EXPECT_LE(peak, 0.951f);
    EXPECT_GT(peak, 0.9f);
}

TEST(AudioSynthTest, ALoopWrapsItsTailOntoTheStartAndAOneShotDoesNot) {
    // This is a printf format as well as JSON: the %s takes the loop flag, and any other percent
    // sign in it would have to be doubled.
    const char* text = R"({"length": 1, "loop": %s, "voices": [{"freq": 100, "start": 0.9, "length": 0.5}]})";
    char looped[256], once[256];
    std::snprintf(looped, sizeof looped, text, "true");
    std::snprintf(once, sizeof once, text, "false");
    std::vector<float> a = SynthesizeRecipe(Read(looped), 1000);
    std::vector<float> b = SynthesizeRecipe(Read(once), 1000);
    // Squaring keeps the positive and negative halves of the wave from cancelling out.
    auto energy = [](const std::vector<float>& pcm, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            sum += pcm[i] * pcm[i];
        }
        return sum;
    };
    // The voice runs from 0.9 to at least 1.4 in a clip of one second. At 1000 samples a second,
    // what passes the end lands on samples 0 to 400 of the loop, so the first 300 are loud. In the
    // one-shot nothing is written there, hence the exact zero.
    EXPECT_GT(energy(a, 0, 300), 1.0);
    EXPECT_EQ(energy(b, 0, 300), 0.0);
}

TEST(AudioSynthTest, NoiseIsTheSameEveryTime) {
    AudioRecipe r = Read(R"({"voices": [{"wave": "noise", "length": 0.1, "lowpass": 3000}]})");
    // Exact equality of every sample: noise or filter state carried over from the first call into
    // the second would show here.
    EXPECT_EQ(SynthesizeRecipe(r, 8000), SynthesizeRecipe(r, 8000));
}

// Runs the silent back end on a clock set by hand, so no test has to sleep. The recipe cache is
// cleared on both sides because recipes read under one data root must not answer for another.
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

TEST_F(NullAudioTest, AVoicePlaysForItsClipsLength) {
    int voice = audio.Play("beep", 0.5f, false);
    ASSERT_NE(voice, 0);
    EXPECT_NEAR(audio.ClipLength("beep"), 0.25, 1e-9);
    // The voice began at 100 and lasts 0.25 seconds, so these two times fall just before and just
    // after its end at 100.25.
    Time::realtimeSinceStartup = 100.24;
    EXPECT_TRUE(audio.IsPlaying(voice));
    Time::realtimeSinceStartup = 100.26;
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, LoopsPlayUntilStoppedAndVolumesAreKept) {
    int voice = audio.Play("hum", 1, true);
    Time::realtimeSinceStartup = 200;
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.SetVolume(voice, 0);
    EXPECT_EQ(audio.VolumeOf(voice), 0);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudioTest, AClipWithNoRecipeDoesNotPlayAndIsLoggedOnce) {
    // Made before the first Play so that it sees whatever either call logs.
    test::LogCounter log("no_such_clip");
    EXPECT_EQ(audio.Play("no_such_clip", 1, false), 0);
    EXPECT_EQ(audio.Play("no_such_clip", 1, false), 0);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(NullAudioTest, AnAudioSourceStopsWhenItsObjectGoesInactive) {
    Engine engine;
    // Set again once the engine exists, so the clock reads 100 whatever its construction did to
    // it.
    Time::realtimeSinceStartup = 100;
    GameObject* object = NewObject("Player");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "hum";
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The clip loops and the clock stands still, so only the deactivation can have ended the
    // voice.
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
        // A failed ASSERT in SetUp makes the test body be skipped, so no test runs on a mixer that
        // did not open.
        ASSERT_TRUE(mixer.Open(error)) << error;
    }
    void TearDown() override { SetDataRoot(""); }
    sdl::MixerAudio mixer;
};

TEST_F(MixerAudioTest, PlaysPreparedClipsAndStopsThem) {
    mixer.Prepare({"beep", "hum"});
    // Clips are made in the background after Prepare; without this wait the check of Ready would
    // depend on timing.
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
    // Loops do not run out by themselves, so all forty voices stay busy at once. They are checked
    // only after the last has started, which would reveal a late voice taking an earlier one's
    // channel.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(mixer.Play("hum", 0.1f, true));
    }
    for (int voice : voices) {
        EXPECT_TRUE(mixer.IsPlaying(voice));
    }
}

TEST_F(MixerAudioTest, ALoopAskedForBeforeItIsMadeStartsWhenReady) {
    mixer.Prepare({"hum"});
    // There is no wait before this Play. The voice gets its number at once and counts as playing
    // while its clip is still being made, and the same number stays good afterwards.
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
    mixer.WaitUntilReady();
    EXPECT_FALSE(mixer.Making("hum"));
    EXPECT_FALSE(mixer.Making("no_such_clip"));
}

}  // namespace
}  // namespace zx
