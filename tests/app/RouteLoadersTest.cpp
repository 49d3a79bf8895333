// The route scene's template loaders refuse a malformed file with one line that says where and what, and
// keep a well-formed one whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/RouteScene.h"
#include "testing/LogCapture.h"

namespace zx {
namespace {

struct FlagCase {
    const char* name;
    const char* text;
    const char* fault;  // part of the logged line; empty when the flag loads
};

class FlagFileTest : public ::testing::TestWithParam<FlagCase> {};

// The capture is made before the load so that it sees the loader's line. A good flag must log
// nothing; a bad one gives null and exactly one line.
TEST_P(FlagFileTest, LoadsOrNamesTheFault) {
    LogCapture log;
    PrefabRef flag = LoadFlag("flag/test", nlohmann::json::parse(GetParam().text));
    std::string fault = GetParam().fault;
    if (fault.empty()) {
        EXPECT_NE(flag, nullptr);
        EXPECT_TRUE(log.lines.empty());
        return;
    }
    EXPECT_EQ(flag, nullptr);
    ASSERT_EQ(log.lines.size(), 1U);
    // The fault must follow the path directly, so a row's text has to begin where the message
    // itself begins, as in "data/flag/test.json: sprite: must be a text".
    EXPECT_NE(log.lines[0].find("data/flag/test.json: " + fault), std::string::npos) << log.lines[0];
}

// The size may be left out but the sprite may not. 1e300 fits a double yet is far past the float
// limit of about 3.4e38. Rows ending in "size[0]: " fix the place of the fault and leave its
// wording free.
INSTANTIATE_TEST_SUITE_P(
    Files, FlagFileTest,
    ::testing::Values(
        FlagCase{"Shipped", R"({"sprite": "flag_red", "size": [0.45, 0.6]})", ""},
        FlagCase{"WithoutSize", R"({"sprite": "flag_red"})", ""},
        FlagCase{"NoSprite", R"({"size": [0.45, 0.6]})", "needs \"sprite\""},
        FlagCase{"SpriteAsANumber", R"({"sprite": 3})", "sprite: must be a text"},
        FlagCase{"SizePastTheFloatRange", R"({"sprite": "f", "size": [1e300, 1]})", "size[0]: "},
        FlagCase{"SizeOfThree", R"({"sprite": "f", "size": [1, 1, 1]})", "size: must have 2"},
        FlagCase{"SizeOfNoWidth", R"({"sprite": "f", "size": [0, 1]})", "size[0]: "},
        FlagCase{"UnknownMember", R"({"sprite": "f", "colour": 1})", "has an unknown field \"colour\""},
        FlagCase{"NotAnObject", R"(["flag_red"])", "must be"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

struct ModeCase {
    const char* name;
    const char* text;
    const char* fault;
};

class MapModeTest : public ::testing::TestWithParam<ModeCase> {
  protected:
    void SetUp() override {
        // The loader captures this fixture, and gtest builds a new one for each test, so
        // registering in SetUp makes the count land in the running test's own member.
        RegisterMapModeLoader("test", [this](const std::string&, const nlohmann::json&) {
            ++loaded;
            return MakePrefab("Test", [](GameObject&) {});
        });
    }
    int loaded = 0;
};

TEST_P(MapModeTest, AMapOfAnUnknownOrMistypedModeIsNotLoaded) {
    LogCapture log;
    PrefabRef map = LoadMap("Map/Level9", nlohmann::json::parse(GetParam().text));
    EXPECT_EQ(map, nullptr);
    // Neither row names the mode "test", so a count above 0 would mean the map fell through to a
    // loader it did not ask for.
    EXPECT_EQ(loaded, 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find(GetParam().fault), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MapModeTest,
    ::testing::Values(ModeCase{"ModeAsANumber", R"({"mode": 1})", "mode: must be a text"},
                      ModeCase{"ModeUnknown", R"({"mode": "maze"})", "no loader for mode 'maze'"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// A plain TEST_F on the parameterised fixture has no row, so GetParam() must not be called here.
TEST_F(MapModeTest, AMapGoesToTheLoaderItsModeNames) {
    // A braced list of pairs that start with a string becomes a JSON object, here {"mode":
    // "test"}.
    EXPECT_NE(LoadMap("Map/Level9", nlohmann::json{{"mode", "test"}}), nullptr);
    EXPECT_EQ(loaded, 1);
}

}  // namespace
}  // namespace zx
