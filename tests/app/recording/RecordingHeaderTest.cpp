// A recording's header read back into the options of its replay, and the one-line forms its values take.
#include <gtest/gtest.h>

#include <variant>

#include "app/automation/CommandSet.h"
#include "app/recording/Base64.h"
#include "app/recording/RecordingHeader.h"

namespace zx {
namespace {

// A parse error is reported with ADD_FAILURE, since the fatal ASSERT macros cannot be used in a
// function that returns a value; the caller then goes on with an empty script.
std::vector<ScriptLine> Parsed(const std::string& text) {
    auto parsed = ParseScript(text, BuildCommandSet().Table());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message << "\n" << text;
        return {};
    }
    return std::get<std::vector<ScriptLine>>(parsed);
}

TEST(RecordingHeader, GivesTheReplayWhatTheSessionStartedFrom) {
    RecordingStart start;
    start.version = "0.1";
    // The largest 64-bit unsigned value: a detour through a signed integer or a double would
    // change it.
    start.seed = 18446744073709551615u;
    start.clock = "2026-03-29T01:59:58.5000000+02:00";
    start.screenWidth = 540;
    start.screenHeight = 960;
    start.scene = "prototype";
    start.loadingReadAhead = true;
    start.settings = {{"promo", {{"sheetHost", "http://127.0.0.1:9/#frag"}}}};
    // Stored texts may hold anything a line cannot: a comment mark, line breaks, leading spaces, no bytes.
    start.prefs = {{"APIInfo", std::string("{\"a\": \"#1\"}\n  second line\r")},
                   {"Empty", std::string()},
                   {"Level", 21},
                   {"Volume", 0.3f}};
    // The script lines are joined on directly, so the header text has to end with a line break of
    // its own. The seed 99 comes after a frame and must not replace the header's.
    std::string text = RecordingHeaderText(start) + "frame 0.016\nseed 99\n";

    RunOptions options;
    options.prefs = {{"Coin", "500"}};
    ASSERT_TRUE(ApplyRecordingHeader(Parsed(text), options));
    EXPECT_TRUE(options.replay);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, start.seed) << "a seed after the first frame is no header";
    EXPECT_EQ(options.clock, start.clock);
    EXPECT_EQ(options.recordedScreen, (std::pair{540, 960}));
    EXPECT_EQ(options.scene, "prototype");
    EXPECT_EQ(options.recordedReadAhead, true);
    ASSERT_TRUE(options.recordedSettings);
    // Compared as parsed JSON, so spacing and escapes in the recorded text do not matter.
    EXPECT_EQ(nlohmann::json::parse(*options.recordedSettings), start.settings);
    // The four stored values part by type: the integer 21 lands here as text, the two strings in
    // prefTexts, the float in prefFloats. Coin, set before the call, is gone.
    EXPECT_EQ(options.prefs, (std::vector<std::pair<std::string, std::string>>{{"Level", "21"}}))
        << "the command line's own preferences give way to the recorded ones";
    EXPECT_EQ(options.prefTexts, (std::vector<std::pair<std::string, std::string>>{
                                     {"APIInfo", "{\"a\": \"#1\"}\n  second line\r"}, {"Empty", ""}}));
    ASSERT_EQ(options.prefFloats.size(), 1u);
    // An exact comparison: the float must come through its text form without losing a bit.
    EXPECT_EQ(options.prefFloats[0].second, 0.3f);
}

TEST(RecordingHeader, AScriptThatIsNoRecordingLeavesTheOptionsAlone) {
    RunOptions options;
    options.seed = 7;
    // The recording line is second here, behind a seed, so the script does not count as a
    // recording and its seed 5 must not overwrite the 7.
    EXPECT_FALSE(ApplyRecordingHeader(Parsed("seed 5\nrecording 1\nwait 1\n"), options));
    EXPECT_FALSE(options.replay);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_FALSE(ApplyRecordingHeader(Parsed("wait 1\n"), options));
}

TEST(RecordingHeader, OneLineJsonKeepsItsValueAndHidesItsCommentMarks) {
    // The bytes ff fe are not valid UTF-8, on which the JSON library's dump throws by default; the
    // call must get past them. Only the other two members are compared afterwards.
    nlohmann::json value = {{"url", "http://x/#a"}, {"text", "line\nbreak"}, {"bytes", "\xff\xfe"}};
    std::string line = OneLineJson(value);
    EXPECT_EQ(line.find('#'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json back = nlohmann::json::parse(line);
    EXPECT_EQ(back["url"], "http://x/#a");
    EXPECT_EQ(back["text"], "line\nbreak");
}

TEST(Base64, EveryByteRoundTripsAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // Both sides of the three-byte grouping: 0, 3 and 255 leave no remainder, 1, 4 and 256 leave
    // one byte, 2 leaves two. Length 0 must decode to an empty text, not to a refusal.
    for (size_t length : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        std::string part = bytes.substr(0, length);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << length;
    }
    // Three bytes are 24 bits and fill four characters of six bits; two bytes are 16 bits, fill
    // three characters and take one padding mark.
    EXPECT_EQ(Base64::Encode("Man"), "TWFu");
    EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
    // In turn: a length of 3, data after padding, a character outside the alphabet, a length of 5,
    // padding at the front, and a padded group that is not the last.
    for (const char* bad : {"TWF", "TW=u", "T*Fu", "TWFu=", "=WFu", "TW==TWFu"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace zx
