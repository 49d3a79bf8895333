// Sound recipe files: note names, the faults a recipe is refused for, and how tunes and repeats expand.
#include "engine/audio/AudioRecipe.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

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
        ASSERT_TRUE(hz);
        EXPECT_NEAR(*hz, GetParam().hz, 0.01);
    }
}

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
    const char* mentions;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedSayingWhereAndWhat) {
    std::string error;
    EXPECT_FALSE(AudioRecipe::FromJson(GetParam().text, "bad", error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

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
    EXPECT_NEAR(
        Read(R"({"voices": [{"length": 0.2, "release": 0.1}, {"start": 0.5, "length": 0.1, "release": 0}]})")
            .length,
        0.6, 1e-9);
    EXPECT_NEAR(Read(R"({"length": 2, "voices": [{"length": 0.2}]})").length, 2, 1e-9);
    EXPECT_NEAR(
        Read(R"({"echo": {"delay": 0.1, "mix": 0.5}, "voices": [{"length": 0.2, "release": 0}]})").length,
        0.6, 1e-9);
    // 120 beats a minute in eighths: four steps are one second, whatever the notes do.
    AudioRecipe tune = Read(R"({"music": {"tempo": 120, "tracks": [{"patterns": ["C4 - . E4"]}]}})");
    EXPECT_NEAR(tune.length, 1.0, 1e-9);
    EXPECT_TRUE(tune.loop);
    ASSERT_EQ(tune.voices.size(), 2u);
    EXPECT_NEAR(tune.voices[0].length, 2 * 0.25 * 0.85, 1e-9);  // held for two steps
    EXPECT_NEAR(tune.voices[1].start, 0.75, 1e-9);
}

TEST(AudioRecipeTest, RepeatsStepThroughTimeAndPitch) {
    AudioRecipe r =
        Read(R"({"voices": [{"note": "A4", "length": 0.1, "repeat": 3, "every": 0.2, "stepPitch": 12}]})");
    ASSERT_EQ(r.voices.size(), 3u);
    EXPECT_NEAR(r.voices[2].start, 0.4, 1e-9);
    EXPECT_NEAR(r.voices[2].freq, 1760, 1e-6);
}

}  // namespace
}  // namespace zx
