// The one-pass skeleton reader against the document reader: the same data wherever it reads a text, and no
// reading at all where the document reader finds a fault.
#include "engine/anim/SkeletonRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/SkeletonCompare.h"

namespace zx::test {
namespace {

// Runs skeleton texts through skeleton::ReadDocument and skeleton::ReadDirect and holds the two
// answers against each other. The shipped files must be taken by both and compare equal in
// SameSkeleton. The valid table also states whether the direct reader takes each text, and sends
// it through SkeletonData::FromJson, which has to give the document reader's data in either case.
// The faulty table wants no data from either reader and a message from the document reader.
// ReadText hands over a file's raw bytes, so no newline translation comes between the disk and the
// readers.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The folder is listed without descending and without a filter on the extension, so whatever is
// put directly in it has to parse as a skeleton.
TEST(SkeletonReadDirect, ReadsEveryShippedSkeletonAsTheDocumentReaderDoes) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZORVEX_SOURCE_DIR) + "/data/skeletons")) {
        // Adds the path to any failure reported inside the loop, since the assertions themselves
        // don't say which file they were on.
        SCOPED_TRACE(entry.path().string());
        std::string text = ReadText(entry.path());
        std::string fault;
        std::optional<SkeletonData> document = skeleton::ReadDocument(text, fault);
        std::optional<SkeletonData> direct = skeleton::ReadDirect(text);
        // Both results are dereferenced below, so these two checks must be ASSERTs: they end the
        // test at the first file that gives no data.
        ASSERT_TRUE(document) << fault;
        // A shipped file the direct reader gives up on would quietly cost the document's parse again.
        ASSERT_TRUE(direct);
        EXPECT_TRUE(SameSkeleton(*direct, *document));
        ++files;
    }
    // The loop checks nothing when the folder is empty, so this floor of 11 files keeps the test
    // from passing on no data.
    EXPECT_GT(files, 10);
}

// A row of the valid table. The name becomes the end of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct ValidText {
    const char* name;
    const char* text;
    bool direct;  // whether the direct reader takes it, or leaves it to the document reader
};

class ValidSkeletonText : public ::testing::TestWithParam<ValidText> {};

// The document reader is the reference: its data is what the direct reader's result, if there is
// one, and the loaded data are compared with.
TEST_P(ValidSkeletonText, ReadsToTheSameDataWhicheverReaderTakesIt) {
    std::string fault;
    std::optional<SkeletonData> document = skeleton::ReadDocument(GetParam().text, fault);
    ASSERT_TRUE(document) << fault;
    std::optional<SkeletonData> direct = skeleton::ReadDirect(GetParam().text);
    // Compared both ways: a text the direct reader newly starts to take fails here just as one it
    // stops taking, so a change in what it covers has to be entered in the table.
    ASSERT_EQ(direct.has_value(), GetParam().direct);
    if (direct) {
        EXPECT_TRUE(SameSkeleton(*direct, *document));
    }
    // FromJson is run for the rows marked false too. There it must still deliver the document's
    // data, so a text the direct reader leaves alone is not lost to the caller.
    std::optional<SkeletonData> loaded = SkeletonData::FromJson(GetParam().text, "inline.json");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameSkeleton(*loaded, *document));
}

// Bones "root" and "arm", slot "s" on the arm, and the given animations.
#define SKELETON_WITH(animations)                                                                     \
    R"({"name": "x", "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 0.5}],)" \
    R"( "slots": [{"name": "s", "bone": "arm"}], "animations": )" animations "}"

// Rows marked false are valid texts the direct reader leaves alone: escapes, bytes outside ASCII,
// sections in an order it does not take, and repeated keys. The number row goes to the edges:
// 1e-40 is below the smallest normal float, 3.4028234e38 lies just under the largest, and the
// 24-digit length does not fit a 64-bit integer. In the timeline row a key at 0.7 sits exactly on
// the duration of 0.7 and must be accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidSkeletonText,
    ::testing::Values(
        ValidText{
            "WithFieldsInAnyOrder",
            R"({"name": "x", "bones": [{"y": 2, "parent": null, "name": "r", "rotation": -40}],)"
            R"( "slots": [{"color": [0.5, 0.25, 1], "bone": "r", "name": "s", "height": 0, "width": 3}],)"
            R"( "animations": {"b": {"bones": {"r": [{"x": 1, "time": 0, "curve": "stepped"},)"
            R"( {"curve": "smooth", "time": 1}]}, "duration": 1}, "a": {"duration": 2}}})",
            true},
        ValidText{"WithNumbersInEveryForm",
                  R"({"name": "x", "bones": [{"name": "r", "x": -0, "y": -0.0, "rotation": 1e-3,)"
                  R"( "scaleX": 2.5E+2, "scaleY": 0.24480000000000002, "length": 123456789012345678901234},)"
                  R"( {"name": "s", "x": 1e-40, "y": -0.30000000000000004, "rotation": 3.4028234e38,)"
                  R"( "scaleX": -7, "scaleY": 1E0, "length": 0.0000000000000000000000001}]})",
                  true},
        ValidText{
            "WithEveryKindOfTimeline",
            SKELETON_WITH(R"({"hit": {"duration": 0.7, "bones": {"arm": [{"time": 0, "rotation": 10},)"
                          R"( {"time": 0.7, "scaleX": 2}], "root": [{"time": 0.35, "y": -1}]},)"
                          R"( "slots": {"s": {"color": [{"time": 0, "color": [1, 0, 0]},)"
                          R"( {"time": 0.5, "color": [0, 1, 0, 0.5], "curve": "linear"}],)"
                          R"( "sprite": [{"time": 0.1, "sprite": ""}, {"time": 0.2, "sprite": "b"}]}}}})"),
            true},
        ValidText{
            "WithAnEmptySlotTimelineAndNoSlotsOrBones",
            SKELETON_WITH(R"({"a": {"duration": 1, "slots": {"s": {}}, "bones": {}}, "b": {"duration": 3}})"),
            true},
        ValidText{"WithWhiteSpaceOfEveryKind",
                  "\r\n\t {\"name\":\"x\",\t\"bones\":[ {\"name\" :\r\"r\"}\n]}\n ", true},
        ValidText{"WithAnEscapedName", R"({"name": "x", "bones": [{"name": "r\u00e9"}]})", false},
        ValidText{"WithANameOutsideAscii", "{\"name\": \"h\xc3\xa9ros\", \"bones\": [{\"name\": \"r\"}]}",
                  false},
        ValidText{"WithSlotsAfterAnimations",
                  R"({"name": "x", "bones": [{"name": "r"}], "animations": {"a": {"duration": 1}},)"
                  R"( "slots": [{"name": "s", "bone": "r"}]})",
                  false},
        ValidText{"WithBonesLast", R"({"name": "x", "slots": [], "bones": [{"name": "r"}]})", false},
        // The document keeps one of a repeated key's values; which one is the parser's business.
        ValidText{"WithAFieldTwice", R"({"name": "x", "bones": [{"name": "r", "x": 1, "x": 2}]})", false},
        ValidText{"WithAnAnimationTwice", SKELETON_WITH(R"({"a": {"duration": 1}, "a": {"duration": 2}})"),
                  false},
        ValidText{
            "WithABoneTimelineTwice",
            SKELETON_WITH(R"({"a": {"duration": 1, "bones": {"arm": [{"time": 0}], "arm": [{"time": 1}]}}})"),
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// A row of the faulty table. It has no expected message, because the test asks just for a fault
// that is not empty; the wording is checked in the tables of SkeletonTest.cpp.
struct FaultyText {
    const char* name;
    const char* text;
};

class FaultySkeletonText : public ::testing::TestWithParam<FaultyText> {};

// The direct reader may give up without a reason, as it returns no message. The reason has to come
// from the document reader, so a text refused by the first must be refused by the second as well.
TEST_P(FaultySkeletonText, IsLeftToTheDocumentReaderWhichRefusesIt) {
    EXPECT_FALSE(skeleton::ReadDirect(GetParam().text));
    std::string fault;
    EXPECT_FALSE(skeleton::ReadDocument(GetParam().text, fault));
    EXPECT_FALSE(fault.empty());
}

// The first rows break the JSON grammar, the later ones are well-formed but break a rule of the
// format. 3.5e38 is above the float limit of about 3.4028e38, and 1e-50 becomes 0 as a float, so
// that duration is not greater than 0. In WithAKeyPastTheEndGivenLater the key at 1.5 is read
// before the duration of 1 is known, so a reader going through once has to check the range
// afterwards. Two keys at 0.5 fail because times must strictly rise.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultySkeletonText,
    ::testing::Values(
        FaultyText{"CutShort", R"({"name": "x", "bones": [{"name": "r"})"},
        FaultyText{"WithTextAfterTheEnd", R"({"name": "x", "bones": [{"name": "r"}]} {})"},
        FaultyText{"WithATrailingComma", R"({"name": "x", "bones": [{"name": "r"},]})"},
        FaultyText{"WithALeadingZero", R"({"name": "x", "bones": [{"name": "r", "x": 01}]})"},
        FaultyText{"WithABareDecimalPoint", R"({"name": "x", "bones": [{"name": "r", "x": 1.}]})"},
        FaultyText{"WithAPlusSign", R"({"name": "x", "bones": [{"name": "r", "x": +1}]})"},
        FaultyText{"WithAnExponentWithoutDigits", R"({"name": "x", "bones": [{"name": "r", "x": 1e}]})"},
        FaultyText{"WithANumberBeyondAFloat", R"({"name": "x", "bones": [{"name": "r", "x": 3.5e38}]})"},
        FaultyText{"WithARawControlCharacter", "{\"name\": \"x\ty\", \"bones\": [{\"name\": \"r\"}]}"},
        FaultyText{"WithABoneDefinedTwice", R"({"name": "x", "bones": [{"name": "r"}, {"name": "r"}]})"},
        FaultyText{"WithAParentAfterItsChild",
                   R"({"name": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        FaultyText{"WithAnEmptyParent", R"({"name": "x", "bones": [{"name": "r", "parent": ""}]})"},
        FaultyText{"WithAnUnknownRootField", R"({"name": "x", "bones": [{"name": "r"}], "skin": 1})"},
        FaultyText{"WithASlotOnAnUnknownBone",
                   R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "q"}]})"},
        FaultyText{
            "WithTwoColourChannels",
            R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": [1, 1]}]})"},
        FaultyText{"WithFiveColourChannels",
                   R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s",)"
                   R"( "bone": "r", "color": [1, 1, 1, 1, 1]}]})"},
        FaultyText{
            "WithAnUnknownCurve",
            SKELETON_WITH(R"({"a": {"duration": 1, "bones": {"arm": [{"time": 0, "curve": "bouncy"}]}}})")},
        FaultyText{
            "WithKeysAtTheSameTime",
            SKELETON_WITH(R"({"a": {"duration": 1, "bones": {"arm": [{"time": 0.5}, {"time": 0.5}]}}})")},
        FaultyText{"WithAKeyBeforeZero",
                   SKELETON_WITH(R"({"a": {"duration": 1, "bones": {"arm": [{"time": -0.1}]}}})")},
        FaultyText{
            "WithAKeyPastTheEndGivenLater",
            SKELETON_WITH(R"({"a": {"bones": {"arm": [{"time": 0}, {"time": 1.5}]}, "duration": 1}})")},
        FaultyText{"WithAKeyWithoutATime",
                   SKELETON_WITH(R"({"a": {"duration": 1, "bones": {"arm": [{"x": 1}]}}})")},
        FaultyText{"WithADurationThatRoundsToZero", SKELETON_WITH(R"({"a": {"duration": 1e-50}})")},
        FaultyText{"WithAnEmptyColourTimeline",
                   SKELETON_WITH(R"({"a": {"duration": 1, "slots": {"s": {"color": []}}}})")},
        FaultyText{"WithASpriteKeyWithoutASprite",
                   SKELETON_WITH(R"({"a": {"duration": 1, "slots": {"s": {"sprite": [{"time": 0}]}}}})")}),
    [](const auto& info) { return std::string(info.param.name); });

#undef SKELETON_WITH

}  // namespace
}  // namespace zx::test
