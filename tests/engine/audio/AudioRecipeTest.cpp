// Sound recipe files: note names, the faults a recipe is refused for, and how tunes and repeats expand.
#include "engine/audio/AudioRecipe.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/common/RecipeText.h"

namespace zx {
namespace {

using test::ReadRecipe;

// The name becomes part of the test's name, so gtest needs it to be unique and made of letters,
// digits or underscores.
struct NoteCase {
    const char* name;
    const char* note;
    double hz;  // 0: not a note
};

// Holds nothing itself and only ties the parameter type to the suite.
class NoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTest, NamesMapToEqualTemperedPitches) {
    auto hz = NoteFrequency(GetParam().note);
    // The 0 is a literal from the table and not a computed pitch, so an exact comparison is right.
    if (GetParam().hz == 0) {
        EXPECT_FALSE(hz);
    } else {
        // Ends the test here if there is no value, as the next line reads it.
        ASSERT_TRUE(hz);
        // The table gives pitches rounded to two decimals, which sets the tolerance.
        EXPECT_NEAR(*hz, GetParam().hz, 0.01);
    }
}

// A semitone is a factor of 2^(1/12), counted from A4 at 440 Hz. C4 is nine below, 440 * 2^(-9/12)
// = 261.63, C#5 four above and Bb3 eleven below. A-1 is five octaves down, 440 / 32 = 13.75, and
// shows that the minus sign belongs to the octave.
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
    // A piece of the expected message, not all of it. Most rows give the path to the faulty value
    // and the rule it broke, so rewording an error or renaming a field means changing its row.
    const char* mentions;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

// A refusal has two parts: the result tests as false and the error text is filled in. The text is
// printed on a mismatch, so a changed message can be read straight from the output.
TEST_P(BadRecipeTest, IsRefusedSayingWhereAndWhat) {
    std::string error;
    EXPECT_FALSE(AudioRecipe::FromJson(GetParam().text, "bad", error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Indices in the paths count from 0. Some rows hold values that are fine alone and fail together:
// a start of 200 and a length of 200 end at 400 s, past the limit of 300. With a single pattern
// the one valid order index is 0, hence the range [0, 0]. Patterns are checked even when the order
// skips them. In the overlong tune, four steps played twice by the order and repeated five times
// make the forty steps, and its short "length" does not excuse it.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NotJson", "not json", "not valid JSON at byte"},
        BadRecipe{"NotAnObject", "[]", "must be an object"},
        BadRecipe{"NoVoices", R"({"voices": []})", "silent"},
        BadRecipe{"UnknownField", R"({"voice": [{"freq": 440}]})", "has an unknown field \"voice\""},
        BadRecipe{"UnknownWave", R"({"voices": [{"wave": "organ"}]})",
                  "voices[0].wave: unknown wave 'organ'"},
        BadRecipe{"NegativeLength", R"({"voices": [{"length": -1}]})",
                  "voices[0].length: must be a number within [0.001, 300]"},
        BadRecipe{"UnknownNote", R"({"voices": [{"note": "Q4"}]})", "voices[0].note: 'Q4' is not a note"},
        BadRecipe{"TextFrequency", R"({"voices": [{"freq": "high"}]})", "voices[0].freq: must be a number"},
        BadRecipe{"UnknownPatternStep", R"({"music": {"tracks": [{"patterns": ["C4 Z9"]}]}})",
                  "music.tracks[0].patterns[0]: step 'Z9' is not a note"},
        BadRecipe{"OrderPastThePatterns", R"({"music": {"tracks": [{"patterns": ["C4"], "order": [1]}]}})",
                  "music.tracks[0].order[0]: must be an integer within [0, 0]"},
        BadRecipe{"UnknownDrumStep", R"({"music": {"tracks": [{"drums": true, "patterns": ["k q"]}]}})",
                  "music.tracks[0].patterns[0]: drum step 'q'"},
        BadRecipe{"LongerThanTheLimit", R"({"voices": [{"start": 200, "length": 200}]})", "longer than 300"},
        BadRecipe{"GainAsText", R"({"gain": "loud", "voices": [{}]})", "gain: must be a number"},
        BadRecipe{"GainPastTheLimit", R"({"gain": 5, "voices": [{}]})",
                  "gain: must be a number within [0, 4]"},
        BadRecipe{"LoopAsANumber", R"({"loop": 1, "voices": [{}]})", "loop: must be true or false"},
        BadRecipe{"AboutAsANumber", R"({"about": 3, "voices": [{}]})", "about: must be a text"},
        BadRecipe{"EchoAsANumber", R"({"echo": 0.3, "voices": [{}]})", "echo: must be an object"},
        BadRecipe{"UnknownEchoField", R"({"echo": {"delay": 0.1, "wet": 1}, "voices": [{}]})",
                  "echo: has an unknown field \"wet\""},
        BadRecipe{"EchoFeedbackThatWouldRingForever", R"({"echo": {"feedback": 1}, "voices": [{}]})",
                  "echo.feedback: must be a number within [0, 0.9]"},
        BadRecipe{"VoicesAsAnObject", R"({"voices": {"freq": 440}})", "voices: must be an array"},
        BadRecipe{"VoiceAsANumber", R"({"voices": [440]})", "voices[0]: must be an object"},
        BadRecipe{"FaultInALaterVoice", R"({"voices": [{}, {"sustain": 2}]})",
                  "voices[1].sustain: must be a number within [0, 1]"},
        BadRecipe{"UnknownSweep", R"({"voices": [{"sweep": "log"}]})",
                  "voices[0].sweep: must be \"exp\" or \"linear\""},
        BadRecipe{"VibratoWithoutItsDepth", R"({"voices": [{"vibrato": [6]}]})",
                  "voices[0].vibrato: must have 2 elements, has 1"},
        BadRecipe{"VibratoDeeperThanAnOctave", R"({"voices": [{"vibrato": [6, 13]}]})",
                  "voices[0].vibrato[1]: must be a number within [-12, 12]"},
        BadRecipe{"EmptyArpeggio", R"({"voices": [{"arpeggio": []}]})",
                  "voices[0].arpeggio: must have at least 1 element, has 0"},
        BadRecipe{"ArpeggioPastFourOctaves", R"({"voices": [{"arpeggio": [0, 49]}]})",
                  "voices[0].arpeggio[1]: must be a number within [-48, 48]"},
        BadRecipe{"NoteAsANumber", R"({"voices": [{"note": 69}]})", "voices[0].note: must be a text"},
        BadRecipe{"NegativeSeed", R"({"voices": [{"seed": -1}]})",
                  "voices[0].seed: must be a number within [0,"},
        BadRecipe{"MusicWithoutTracks", R"({"music": {"tempo": 100}})", "music: needs \"tracks\""},
        BadRecipe{"TempoPastTheLimit", R"({"music": {"tempo": 500, "tracks": [{"patterns": ["C4"]}]}})",
                  "music.tempo: must be a number within [30, 300]"},
        BadRecipe{"TrackWithoutPatterns", R"({"music": {"tracks": [{"order": [0]}]}})",
                  "music.tracks[0]: needs \"patterns\""},
        BadRecipe{"UnknownTrackField", R"({"music": {"tracks": [{"patterns": ["C4"], "start": 1}]}})",
                  "music.tracks[0]: has an unknown field \"start\""},
        BadRecipe{"PatternAsANumber", R"({"music": {"tracks": [{"patterns": [5]}]}})",
                  "music.tracks[0].patterns[0]: must be a text"},
        BadRecipe{"PatternOfBarLinesOnly", R"({"music": {"tracks": [{"patterns": [" | "]}]}})",
                  "music.tracks[0].patterns[0]: must hold at least one step"},
        BadRecipe{"FaultInAPatternTheOrderSkips",
                  R"({"music": {"tracks": [{"patterns": ["C4", "Z9"], "order": [0]}]}})",
                  "music.tracks[0].patterns[1]: step 'Z9' is not a note"},
        BadRecipe{"FractionalOrderIndex", R"({"music": {"tracks": [{"patterns": ["C4"], "order": [0.5]}]}})",
                  "music.tracks[0].order[0]: must be an integer"},
        BadRecipe{"DrumsAsText", R"({"music": {"tracks": [{"patterns": ["k"], "drums": "yes"}]}})",
                  "music.tracks[0].drums: must be true or false"},
        // Eight seconds a step: forty steps are 320 s.
        BadRecipe{"TuneLongerThanTheLimit",
                  R"({"length": 10, "music": {"tempo": 30, "stepBeats": 4,)"
                  R"( "tracks": [{"patterns": ["C4 C4 C4 C4"], "order": [0, 0], "repeat": 5}]}})",
                  "music.tracks[0]: plays for longer than 300 s"},
        BadRecipe{"FaultInALaterTrack",
                  R"({"music": {"tracks": [{"patterns": ["C4"]}, {"patterns": ["C4"], "legato": 0}]}})",
                  "music.tracks[1].legato: must be a number within [0.05, 1]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRecipeTest, LengthComesFromTheVoicesTheEchoOrTheTune) {
    // The recipe lasts until its latest voice ends, release included: the first ends at 0.2 + 0.1
    // = 0.3 and the second at 0.5 + 0.1 = 0.6.
    EXPECT_NEAR(
        ReadRecipe(
            R"({"voices": [{"length": 0.2, "release": 0.1}, {"start": 0.5, "length": 0.1, "release": 0}]})")
            .length,
        0.6, 1e-9);
    // A length given in the recipe is used in place of the 0.2 s voice's own end.
    EXPECT_NEAR(ReadRecipe(R"({"length": 2, "voices": [{"length": 0.2}]})").length, 2, 1e-9);
    // The voice ends at 0.2 s and the remaining 0.4 s is room for the echo to die away, four times
    // its delay.
    EXPECT_NEAR(
        ReadRecipe(R"({"echo": {"delay": 0.1, "mix": 0.5}, "voices": [{"length": 0.2, "release": 0}]})")
            .length,
        0.6, 1e-9);
    // 120 beats a minute in eighths: four steps are one second, whatever the notes do.
    AudioRecipe tune = ReadRecipe(R"({"music": {"tempo": 120, "tracks": [{"patterns": ["C4 - . E4"]}]}})");
    // A beat is 0.5 s and a step 0.25 s, so the tune lasts 1 s, although its last note stops
    // sounding before that.
    EXPECT_NEAR(tune.length, 1.0, 1e-9);
    // The recipe says nothing about looping, so this is the default for a tune.
    EXPECT_TRUE(tune.loop);
    // Four steps give two voices: "-" holds the note before it and "." is a rest, so neither adds
    // one. The check also guards the indexing below.
    ASSERT_EQ(tune.voices.size(), 2u);
    // The note sounds for 0.85 of the 0.5 s it is held, which is 0.425 s.
    EXPECT_NEAR(tune.voices[0].length, 2 * 0.25 * 0.85, 1e-9);  // held for two steps
    // E4 is the fourth step, so three steps of 0.25 s come before it.
    EXPECT_NEAR(tune.voices[1].start, 0.75, 1e-9);
}

TEST(AudioRecipeTest, ATuneUpToTheLimitIsKept) {
    // Eight seconds a step: thirty-seven steps are 296 s.
    std::string steps;
    // Thirty-seven is the most that fits: one step more would make 304 s, over the limit of 300.
    for (int i = 0; i < 37; ++i) {
        steps += "C4 ";
    }
    AudioRecipe tune = ReadRecipe(R"({"music": {"tempo": 30, "stepBeats": 4, "tracks": [{"patterns": [")" +
                                  steps + R"("]}]}})");
    // The same note again starts a new voice and is not joined to the one before. The space after
    // the last step adds no empty step.
    EXPECT_EQ(tune.voices.size(), 37u);
    EXPECT_NEAR(tune.length, 296, 1e-9);
}

TEST(AudioRecipeTest, PatternStepsArePartedByAnyWhiteSpaceAndBarLines) {
    AudioRecipe spaced =
        ReadRecipe(R"({"music": {"tracks": [{"patterns": ["  C4\t-\n| E4+G4 \r\u000b\f. | B3 | A4  "]}]}})");
    AudioRecipe plain = ReadRecipe(R"({"music": {"tracks": [{"patterns": ["C4 - E4+G4 . B3 A4"]}]}})");
    EXPECT_NEAR(spaced.length, plain.length, 1e-12);
    // Six steps give five voices: E4+G4 is a chord of two, C4, B3 and A4 give one each, and the
    // hold and the rest none.
    ASSERT_EQ(spaced.voices.size(), 5u);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(spaced.voices.size(), plain.voices.size());
    for (size_t i = 0; i < plain.voices.size(); ++i) {
        // Both recipes go through the same arithmetic on the same steps, so the numbers must match
        // exactly.
        EXPECT_EQ(spaced.voices[i].start, plain.voices[i].start) << i;
        EXPECT_EQ(spaced.voices[i].length, plain.voices[i].length) << i;
        EXPECT_EQ(spaced.voices[i].freq, plain.voices[i].freq) << i;
    }
}

TEST(AudioRecipeTest, RepeatsStepThroughTimeAndPitch) {
    AudioRecipe r = ReadRecipe(
        R"({"voices": [{"note": "A4", "length": 0.1, "repeat": 3, "every": 0.2, "stepPitch": 12}]})");
    // The repeat of 3 is the total number of plays, the first included. The check also makes
    // voices[2] safe to read.
    ASSERT_EQ(r.voices.size(), 3u);
    // The third play comes two intervals after the first, 2 * 0.2 = 0.4 s.
    EXPECT_NEAR(r.voices[2].start, 0.4, 1e-9);
    // The pitch step is in semitones and adds up from play to play: 12 is an octave, giving 440,
    // 880 and 1760 Hz.
    EXPECT_NEAR(r.voices[2].freq, 1760, 1e-6);
}

}  // namespace
}  // namespace zx
