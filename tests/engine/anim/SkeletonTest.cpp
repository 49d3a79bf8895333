// Skeleton files, data paths and the skeleton player on a live engine: completions, chains, flip, rebuild.
#include "engine/anim/Skeleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/anim/SkeletonRead.h"
#include "engine/scene/EngineFixture.h"
#include "testing/LogCapture.h"

namespace zx::test {
namespace {

using ::testing::HasSubstr;

// Follows skeleton data from a path under the data root, through loading and its error lines, to a
// SkeletonAnimation playing it. SkeletonData::Load finds files by the data root and remembers its
// results, and both are shared by the whole process, so the fixtures set the root and clear the
// cache before and after a test. Player tests build a component with Make, start entries with
// SetAnimation and move time either by Frames, which runs the engine at 60 steps a second, or by
// Advance on one player. They then read entry times, poses and completion counts, while LogCapture
// collects the log lines.
const std::string kFixtures = std::string(ZORVEX_SOURCE_DIR) + "/tests/fixtures";

// For tests that load from the fixtures folder. The cache is cleared before each test because a
// failed load is remembered: a test counting log lines would see none if an earlier one had
// already asked for the same file.
class SkeletonFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDataRoot(kFixtures);
        SkeletonData::ClearCache();
    }
    void TearDown() override {
        // The override outlives the test unless it is dropped, and later tests would then look for
        // their files under the fixtures.
        SetDataRoot("");
        SkeletonData::ClearCache();
    }
};

// Checks the joined text alone, so the root need not exist on disk. A leading "./" stays in the
// result, while "a/.." is refused although it would lead back to the root itself: a ".." part is
// not resolved, it is turned away.
TEST(DataPathTest, JoinsUnderTheRootAndRefusesEscapes) {
    SetDataRoot("/srv/data");
    EXPECT_EQ(DataPath("skeletons/hero.json"), "/srv/data/skeletons/hero.json");
    EXPECT_EQ(DataPath("./Map/Level1.json"), "/srv/data/./Map/Level1.json");
    for (const char* refused :
         {"", "../secret", "skeletons/../../etc/passwd", "/etc/passwd", "a/..", "..\\x"}) {
        EXPECT_EQ(DataPath(refused), "") << refused;
    }
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold just "a", which tests nothing.
    EXPECT_EQ(DataPath(std::string("a\0b", 3)), "");
    SetDataRoot("");
}

// Takes the sources from the weakest to the strongest and then removes the override again. The
// second call sees the variable set after the first, so DataRoot must look at the environment anew
// and not keep its first answer.
TEST(DataPathTest, RootComesFromTheOverrideThenTheEnvironmentThenTheBuild) {
    const char* saved = std::getenv("ZORVEX_DATA");
    // Copied before the variable is touched, since the pointer from getenv may no longer be valid
    // after setenv or unsetenv.
    std::string savedValue = saved ? saved : "";
    unsetenv("ZORVEX_DATA");
    EXPECT_EQ(DataRoot(), ZORVEX_DEFAULT_DATA_DIR);
    setenv("ZORVEX_DATA", "/from/env", 1);
    EXPECT_EQ(DataRoot(), "/from/env");
    SetDataRoot("/set/in/code");
    EXPECT_EQ(DataRoot(), "/set/in/code");
    SetDataRoot("");
    EXPECT_EQ(DataRoot(), "/from/env");
    // A variable that was unset must end up unset, not set to an empty value, so the two cases are
    // restored differently.
    if (saved) {
        setenv("ZORVEX_DATA", savedValue.c_str(), 1);
    } else {
        unsetenv("ZORVEX_DATA");
    }
}

// Reads one fixture from end to end. Parents and timelines refer to bones by index, so the checks
// go through FindBone and do not rely on positions in the file.
TEST_F(SkeletonFiles, LoadsBonesSlotsAndAnimationsOnce) {
    auto data = SkeletonData::Load("tester");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "tester");
    ASSERT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->bones[data->FindBone("arm")].parent, data->FindBone("body"));
    // -1 marks a bone without a parent. "head" is one, although it is not the bone called "root",
    // so a skeleton may have several.
    EXPECT_EQ(data->bones[data->FindBone("head")].parent, -1);
    const BonePose& body = data->bones[data->FindBone("body")].setup;
    EXPECT_FLOAT_EQ(body.rotation, 90);
    EXPECT_FLOAT_EQ(body.scaleX, 2);
    EXPECT_FLOAT_EQ(body.scaleY, 1);

    ASSERT_EQ(data->slots.size(), 2u);
    const SlotData& torso = data->slots[0];
    EXPECT_EQ(torso.sprite, "tester_torso");
    EXPECT_EQ(torso.size, Vector2(0.6f, 0.8f));
    EXPECT_EQ(data->slots[1].color, (Color{1, 0.5f, 0.25f, 1}));

    const AnimationData* curves = data->FindAnimation("curves");
    ASSERT_NE(curves, nullptr);
    EXPECT_FLOAT_EQ(curves->duration, 3);
    // Timelines are kept by bone index, and at() throws for a bone without keys, which fails the
    // test instead of making an empty entry.
    const auto& rootKeys = curves->boneKeys.at(data->FindBone("root"));
    ASSERT_EQ(rootKeys.size(), 3u);
    EXPECT_EQ(rootKeys[1].curve, Curve::Stepped);
    EXPECT_NE(data->FindAnimation("pop up"), nullptr);
    // An unknown name gives null and no fallback animation, so callers must check the result
    // before using it.
    EXPECT_EQ(data->FindAnimation("walk"), nullptr);

    // Compares pointers, not contents: a second load has to hand out the same object, which is how
    // players share one skeleton's data.
    EXPECT_EQ(SkeletonData::Load("tester"), data);
}

// The name is both the file to load and the end of the test's name, so fixture names here are
// limited to letters, digits and underscores. The problem is a piece of the expected line, not the
// whole of it.
struct BadFile {
    const char* name;
    const char* problem;
};

// Takes the parameter from WithParamInterface, as TestWithParam would bring in a second
// testing::Test beside the one SkeletonFiles already has.
class BadSkeletonFiles : public SkeletonFiles, public ::testing::WithParamInterface<BadFile> {};

// Loads the same bad name twice. The first load must log one line and the second must fail in
// silence, which depends on the fixture having emptied the cache before.
TEST_P(BadSkeletonFiles, AreRefusedWithOneLineNamingTheFileAndTheProblem) {
    LogCapture log;
    EXPECT_EQ(SkeletonData::Load(GetParam().name), nullptr);
    // An ASSERT, because the next lines index lines[0] and would read past the end if nothing had
    // been logged.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(GetParam().name));
    EXPECT_THAT(log.lines[0], HasSubstr(GetParam().problem));
    // A bad file is reported once, not once per object that uses it.
    EXPECT_EQ(SkeletonData::Load(GetParam().name), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Positions count from 0, so bones[1] is the second bone. A parent that appears nowhere and one
// that appears later get different messages, as the second is cured by reordering. The time rows
// show two separate rules: 0.9 is outside [0, 0.8], while 0.2 is in range but follows a key at
// 0.5. The last row has no file behind it and shows that a missing file, too, is reported once.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSkeletonFiles,
    ::testing::Values(
        BadFile{"bad_not_json", "not valid JSON"}, BadFile{"bad_not_object", "must be an object"},
        BadFile{"bad_missing_bones", "needs \"bones\""},
        BadFile{"bad_unknown_parent", "bones[1].parent: unknown parent 'torso'"},
        BadFile{"bad_parent_order", "bones[1].parent: parent 'body' must come before it"},
        BadFile{"bad_duplicate_bone", "bones[1].name: 'root' is defined twice"},
        BadFile{"bad_wrong_type", "bones[0].x: must be a number"},
        BadFile{"bad_unknown_field", "bones[0]: has an unknown field \"rotaton\""},
        BadFile{"bad_slot_bone", "slots[0].bone: unknown bone 'tail'"},
        BadFile{"bad_color", "slots[0].color: must have within [3, 4] elements, has 2"},
        BadFile{"bad_duration", "animations.idle.duration: must be greater than 0"},
        BadFile{"bad_time_range", "animations.idle.bones.root[1].time: 0.9 is outside [0, 0.8]"},
        BadFile{"bad_unsorted", "animations.idle.bones.root[1].time: 0.2 does not come after 0.5"},
        BadFile{"bad_anim_bone", "animations.idle.bones.tail: no such bone"},
        BadFile{"bad_curve", "animations.idle.bones.root[0].curve: unknown curve 'bouncy'"},
        BadFile{"bad_missing_time", "animations.idle.bones.root[0]: needs \"time\""},
        BadFile{"missing_file", "not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that leaves the folder must be refused even if a file could be found there, and the log
// has to tell this apart from a file that is not found.
TEST_F(SkeletonFiles, NamesThatLeaveTheDataFolderAreRefused) {
    LogCapture log;
    EXPECT_EQ(SkeletonData::Load("../skeletons/tester"), nullptr);
    EXPECT_EQ(SkeletonData::Load(""), nullptr);
    // One line for each of the two names; the wording is checked for the first.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0], HasSubstr("refused"));
}

// 1e300 is a valid JSON number and fits a double, so parsing succeeds and the refusal has to come
// from the float range check. Without that check the bone would get an infinite offset.
TEST(SkeletonJson, NumbersBeyondFloatRangeAreRefused) {
    LogCapture log;
    EXPECT_FALSE(SkeletonData::FromJson(R"({"name":"x","bones":[{"name":"r","x":1e300}]})", "big.json"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("bones[0].x: must be a number within [-3.40282e+38, 3.40282e+38]"));
}

// The first bone leaves the parent out and the second writes null; both are roots. The second must
// not fall back to the bone before it.
TEST(SkeletonJson, ANullParentMarksARoot) {
    auto data = SkeletonData::FromJson(R"({"name":"x","bones":[{"name":"r"},{"name":"s","parent":null}]})",
                                       "null.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones[1].parent, -1);
}

// A row with the text inline instead of in a file. The problem must begin with the place of the
// fault, because the test looks for it directly behind the source name.
struct BadText {
    const char* name;
    const char* text;
    const char* problem;
};

class BadSkeletonText : public ::testing::TestWithParam<BadText> {};

// Texts given to FromJson have no cache behind them, so this needs neither the fixtures folder nor
// a cleared cache.
TEST_P(BadSkeletonText, IsRefusedWithOneLineNamingTheSourceAndWhere) {
    // Runs before the log is captured, so a line logged by the direct reader itself would not
    // enter the count below; the one line counted comes from FromJson.
    EXPECT_FALSE(skeleton::ReadDirect(GetParam().text));
    LogCapture log;
    EXPECT_FALSE(SkeletonData::FromJson(GetParam().text, "inline.json"));
    ASSERT_EQ(log.lines.size(), 1u);
    // Source and problem are joined into one string, so nothing may stand between them: a message
    // with the right words but a longer path in front would fail.
    EXPECT_THAT(log.lines[0], HasSubstr(std::string("skeleton inline.json: ") + GetParam().problem));
}

// A skeleton with one bone "root" and one slot "s" on it, with an animation "idle" of 1 s.
#define SKELETON_WITH(animation)                                                               \
    R"({"name": "x", "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], )" \
    R"("animations": {"idle": )" animation "}}"

// Some rows hold two faults and so fix the order of the checks. The empty animation name also
// lacks a duration, yet the name is reported. A key time of -1e39 is both beyond a float and
// before 0, and the float range is reported. Where a message stops at "within [" the printed
// limits are left out of the check. Places inside arrays go down to the element: color[3] is the
// fourth channel, whose 2 exceeds 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSkeletonText,
    ::testing::Values(
        BadText{"NameAsANumber", R"({"name": 3, "bones": [{"name": "r"}]})", "name: must be a text"},
        BadText{"WithoutAName", R"({"bones": [{"name": "r"}]})", "needs \"name\""},
        BadText{"EmptyBoneName", R"({"name": "x", "bones": [{"name": ""}]})",
                "bones[0].name: must not be empty"},
        BadText{"NoBones", R"({"name": "x", "bones": []})", "bones: must have at least 1 element, has 0"},
        BadText{"BoneAsAText", R"({"name": "x", "bones": ["root"]})", "bones[0]: must be an object"},
        BadText{"ParentAsANumber", R"({"name": "x", "bones": [{"name": "r"}, {"name": "s", "parent": 0}]})",
                "bones[1].parent: must be a text"},
        BadText{"SlotsAsAnObject", R"({"name": "x", "bones": [{"name": "r"}], "slots": {}})",
                "slots: must be an array"},
        BadText{"SlotWithoutABone", R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s"}]})",
                "slots[0]: needs \"bone\""},
        BadText{"SlotDefinedTwice",
                R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"},)"
                R"( {"name": "s", "bone": "r"}]})",
                "slots[1].name: 's' is defined twice"},
        BadText{
            "NegativeSlotWidth",
            R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "width": -1}]})",
            "slots[0].width: must be a number within [0, "},
        BadText{"ColourChannelAboveOne",
                R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r",)"
                R"( "color": [1, 1, 1, 2]}]})",
                "slots[0].color[3]: must be a number within [0, 1]"},
        BadText{"AnimationsAsAList", R"({"name": "x", "bones": [{"name": "r"}], "animations": []})",
                "animations: must be an object"},
        BadText{"EmptyAnimationName", R"({"name": "x", "bones": [{"name": "r"}], "animations": {"": {}}})",
                "animations: an animation name is empty"},
        BadText{"UnknownAnimationField", SKELETON_WITH(R"({"duration": 1, "loop": true})"),
                "animations.idle: has an unknown field \"loop\""},
        BadText{"AnimationWithoutADuration", SKELETON_WITH(R"({"bones": {}})"),
                "animations.idle: needs \"duration\""},
        BadText{"DurationAsText", SKELETON_WITH(R"({"duration": "1s"})"),
                "animations.idle.duration: must be a number"},
        BadText{"BoneTimelineAsAnObject", SKELETON_WITH(R"({"duration": 1, "bones": {"root": {"time": 0}}})"),
                "animations.idle.bones.root: must be an array"},
        BadText{"EmptyBoneTimeline", SKELETON_WITH(R"({"duration": 1, "bones": {"root": []}})"),
                "animations.idle.bones.root: must have at least 1 element, has 0"},
        BadText{"KeyTimeAsText", SKELETON_WITH(R"({"duration": 1, "bones": {"root": [{"time": "0"}]}})"),
                "animations.idle.bones.root[0].time: must be a number"},
        BadText{"CurveAsANumber",
                SKELETON_WITH(R"({"duration": 1, "bones": {"root": [{"time": 0, "curve": 2}]}})"),
                "animations.idle.bones.root[0].curve: must be a text"},
        BadText{"KeyOffsetBeyondAFloat",
                SKELETON_WITH(R"({"duration": 1, "bones": {"root": [{"time": 0, "y": 1e39}]}})"),
                "animations.idle.bones.root[0].y: must be a number within ["},
        BadText{"KeyTimeBeyondAFloat",
                SKELETON_WITH(R"({"duration": 1, "bones": {"root": [{"time": -1e39}]}})"),
                "animations.idle.bones.root[0].time: must be a number within ["},
        BadText{"TimelineOfAnUnknownSlot", SKELETON_WITH(R"({"duration": 1, "slots": {"hat": {}}})"),
                "animations.idle.slots.hat: no such slot"},
        BadText{"UnknownSlotTimeline", SKELETON_WITH(R"({"duration": 1, "slots": {"s": {"alpha": []}}})"),
                "animations.idle.slots.s: has an unknown field \"alpha\""},
        BadText{"ColourKeyWithoutAColour",
                SKELETON_WITH(R"({"duration": 1, "slots": {"s": {"color": [{"time": 0}]}}})"),
                "animations.idle.slots.s.color[0]: needs \"color\""},
        BadText{"SpriteKeyAsANumber",
                SKELETON_WITH(R"({"duration": 1, "slots": {"s": {"sprite": [{"time": 0, "sprite": 5}]}}})"),
                "animations.idle.slots.s.sprite[0].sprite: must be a text"},
        BadText{"SpriteKeyPastTheEnd",
                SKELETON_WITH(R"({"duration": 1, "slots": {"s": {"sprite": [{"time": 2, "sprite": ""}]}}})"),
                "animations.idle.slots.s.sprite[0].time: 2 is outside [0, 1]"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef SKELETON_WITH

// The duration and the last key are the same number in the text and must still be equal once
// stored. As a float 0.7 is about 0.69999999, so a key kept as a double would be greater than a
// duration kept as a float. With both rounded to float first they compare equal, and the end
// itself counts as inside the range.
TEST(SkeletonJson, AKeyAtTheVeryEndIsKeptWhateverTheRounding) {
    // 0.7 is below its nearest float, so a key at 0.7 compared in doubles would fall past the end.
    auto data = SkeletonData::FromJson(
        R"({"name": "x", "bones": [{"name": "r"}], "animations": {"a": {"duration": 0.7,)"
        R"( "bones": {"r": [{"time": 0}, {"time": 0.7}]}}}})",
        "end.json");
    ASSERT_TRUE(data);
    // Index 0 is "r", the one bone there is. Two keys mean the last was neither refused nor
    // dropped.
    EXPECT_EQ(data->FindAnimation("a")->boneKeys.at(0).size(), 2u);
}

// The player tests need a running engine as well as the fixtures, so the root and cache handling
// is repeated here on top of EngineTest.
class SkeletonPlayer : public EngineTest {
  protected:
    void SetUp() override {
        SetDataRoot(kFixtures);
        SkeletonData::ClearCache();
    }
    void TearDown() override {
        SetDataRoot("");
        SkeletonData::ClearCache();
    }

    // Builds a player on an object of its own. The name matters just to tests that look for it in
    // the log. The returned pointer does not own the component, so it must not be used once the
    // object has been destroyed.
    SkeletonAnimation* Make(const std::string& name = "Unit") {
        auto* anim = NewObject(name)->AddComponent<SkeletonAnimation>();
        anim->skeletonName = "tester";
        // Comes after skeletonName, which tells it what to load. It also leaves the setup pose
        // computed, so a test can read poses before any step has run.
        anim->Initialize(true);
        return anim;
    }
    // Looks the bone up by name in the player's current world poses. The reference points into the
    // player, so it has to be read before the player is destroyed, and at() throws if the pose
    // list is empty.
    static const BonePose& Bone(const SkeletonAnimation& anim, const std::string& bone) {
        return anim.WorldPoses().at(anim.Data()->FindBone(bone));
    }
};

// Reads the pose without running a frame, straight after Make. The values are world values: the
// parent's turn and scale act on the child's offset as well as on its own rotation and scale.
TEST_F(SkeletonPlayer, SetupPoseFollowsTheParentChain) {
    SkeletonAnimation* anim = Make();
    // body: at (0, 1), turned 90 degrees, x scale 2; arm sits 0.5 along body's x axis, so 1 unit up.
    const BonePose& arm = Bone(*anim, "arm");
    EXPECT_NEAR(arm.x, 0, 1e-5);
    EXPECT_NEAR(arm.y, 2, 1e-5);
    EXPECT_NEAR(arm.rotation, 90, 1e-4);
    EXPECT_NEAR(arm.scaleX, 2, 1e-5);
    EXPECT_NEAR(arm.scaleY, 1, 1e-5);
    // The matrix must agree with the pose. The point 0.4 along the arm's x axis is stretched by 2
    // to 0.8 and turned upwards, so it lands at 2 + 0.8 = 2.8.
    Vector2 tip = anim->WorldMatrices().at(anim->Data()->FindBone("arm")).TransformPoint({0.4f, 0});
    EXPECT_NEAR(tip.x, 0, 1e-5);
    EXPECT_NEAR(tip.y, 2.8, 1e-5);
    EXPECT_NEAR(Bone(*anim, "head").x, 3, 1e-5);
    ASSERT_EQ(anim->SlotPoses().size(), 2u);
    EXPECT_EQ(anim->SlotPoses()[0].sprite, "tester_torso");
}

// The time is counted from the start of the animation, and the other two are the values expected
// for the two bones then.
struct Sample {
    float time;
    float rootX;
    float headY;
};

// Covers the stretch before the first key, between keys and after the last. At 1.5 s root is
// halfway from 0 to 1, so 0.5; at 2.5 s the stepped key still holds 1. The smooth curve follows (1
// - cos(pi u)) / 2: at 0.5 s of 2 s u is 0.25, which gives (1 - 0.7071) / 2 = 0.1464. Past 2 s
// head stays at 1.
TEST_F(SkeletonPlayer, KeysInterpolateByTheirCurveAndHoldOutsideTheirSpan) {
    SkeletonAnimation* anim = Make();
    // root: 0 at 1 s, 1 at 2 s (stepped), 2 at 3 s; head: 0 at 0 s to 1 at 2 s, smooth.
    for (Sample s : {Sample{0.5f, 0, 0.14644662f}, Sample{1, 0, 0.5f}, Sample{1.5f, 0.5f, 0.85355339f},
                     Sample{2.5f, 1, 1}, Sample{3, 2, 1}}) {
        // Setting the animation again starts a new entry at 0. Advance adds to the time already
        // reached, so without this the samples would pile up.
        ASSERT_NE(anim->SetAnimation(0, "curves", false), nullptr);
        anim->Advance(s.time);
        EXPECT_NEAR(Bone(*anim, "root").x, s.rootX, 1e-4) << "at " << s.time;
        EXPECT_NEAR(Bone(*anim, "head").y, s.headY, 1e-4) << "at " << s.time;
    }
    anim->SetAnimation(0, "curves", false);
    anim->Advance(1);
    // Offsets from the setup pose: rotation added, scale multiplied.
    EXPECT_NEAR(Bone(*anim, "head").rotation, 15, 1e-3);
    EXPECT_NEAR(Bone(*anim, "head").scaleY, 2, 1e-4);
}

// A colour is interpolated, a sprite name cannot be, so it stays as it was until its key is
// reached.
TEST_F(SkeletonPlayer, SlotColourBlendsAndSpriteSwapsAtItsKey) {
    SkeletonAnimation* anim = Make();
    anim->SetAnimation(0, "fade", false);
    anim->Advance(0.25);
    EXPECT_NEAR(anim->SlotPoses()[1].color.a, 0.25, 1e-5);
    EXPECT_EQ(anim->SlotPoses()[1].sprite, "tester_hand");
    // Adds to the first step: 0.25 + 0.5 = 0.75, and the blend gives that as alpha. The sprite's
    // key lies somewhere between the two readings.
    anim->Advance(0.5);
    EXPECT_NEAR(anim->SlotPoses()[1].color.a, 0.75, 1e-5);
    EXPECT_EQ(anim->SlotPoses()[1].sprite, "tester_fist");
    // The other slot has no colour keys in this animation and must keep its own colour.
    EXPECT_EQ(anim->SlotPoses()[0].color, Color::White());
}

// The frame count is the animation's duration times 60, so "pop up" lasts 0.5 s and "fade" 1 s.
// The last field is where root ends up and must stay.
struct OneShot {
    const char* animation;
    int frames;  // at 60 a second; 1.0 s is where float steps land just short of the end
    float endRootX;
};

// Completion has to fall on exactly the frame that reaches the end. After 29 of 30 frames there is
// none, the 30th brings it, and 60 more add nothing.
TEST_F(SkeletonPlayer, OneShotCompletesOnceOnTheFrameItEndsAndHoldsItsLastPose) {
    for (OneShot shot : {OneShot{"pop up", 30, 2}, OneShot{"fade", 60, 0}}) {
        SCOPED_TRACE(shot.animation);
        SkeletonAnimation* anim = Make();
        int completions = 0;
        auto entry = anim->SetAnimation(0, shot.animation, false);
        ASSERT_NE(entry, nullptr);
        // Captures locals of this round of the loop by reference. The first round's player lives
        // on into the second, which works because a finished one-shot does not report again.
        // Capturing entry by value instead would make the entry hold itself alive.
        entry->Complete = [&](TrackEntry& e) {
            ++completions;
            EXPECT_EQ(&e, entry.get());
        };
        Frames(shot.frames - 1);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        Frames(60);
        EXPECT_EQ(completions, 1);
        // A finished one-shot is not taken off its track: it stays current with its time held at
        // the duration, and this is what keeps the last pose.
        EXPECT_EQ(anim->Current(0), entry);
        EXPECT_TRUE(entry->IsComplete());
        EXPECT_FLOAT_EQ(entry->Time(), entry->duration);
        EXPECT_NEAR(Bone(*anim, "root").x, shot.endRootX, 1e-5);
        // The arm is not keyed to this value itself; it moves because its parent chain starts at
        // root.
        EXPECT_NEAR(Bone(*anim, "arm").x, shot.endRootX, 1e-5);
    }
}

// "idle" lasts 0.25 s, which is 15 frames, so 60 frames make four cycles. A looping entry wraps
// its time and never counts as complete.
TEST_F(SkeletonPlayer, LoopCompletesEveryCycleAndWraps) {
    SkeletonAnimation* anim = Make();
    int completions = 0;
    auto entry = anim->SetAnimation(0, "idle", true);
    entry->Complete = [&](TrackEntry&) { ++completions; };
    Frames(15);
    EXPECT_EQ(completions, 1);
    Frames(45);
    EXPECT_EQ(completions, 4);
    EXPECT_FALSE(entry->IsComplete());
    EXPECT_GE(entry->Time(), 0);
    EXPECT_LT(entry->Time(), entry->duration);
    // One long step over several cycles reports each of them...
    anim->Advance(0.6);
    // From 0 a step of 0.6 passes the ends at 0.25 and 0.5, so two reports bring 4 to 6, and 0.1
    // is left over.
    EXPECT_EQ(completions, 6);
    EXPECT_NEAR(entry->Time(), 0.1, 1e-5);
    // ...unless a report replaces the entry: the old one is not reported again.
    entry->Complete = [&](TrackEntry&) {
        ++completions;
        anim->SetAnimation(0, "pop up", false);
    };
    // From 0.1 this reaches 0.7 and again passes two ends. The first report puts "pop up" on the
    // track, so the second is not made and the count goes to 7, not 8.
    anim->Advance(0.6);
    EXPECT_EQ(completions, 7);
    EXPECT_EQ(anim->Current(0)->animation, "pop up");
}

// 30 frames at scale 2 are 0.5 s of engine time and 1 s of animation. The 30 frames spent disabled
// are lost, not made up later: the next 15 add 0.5 and give 1.5.
TEST_F(SkeletonPlayer, TimeScaleAndDisablingChangeHowFarItMoves) {
    SkeletonAnimation* anim = Make();
    auto entry = anim->SetAnimation(0, "curves", false);
    anim->timeScale = 2;
    Frames(30);
    EXPECT_NEAR(entry->Time(), 1, 1e-4);
    anim->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(entry->Time(), 1, 1e-4);
    anim->SetEnabled(true);
    Frames(15);
    EXPECT_NEAR(entry->Time(), 1.5, 1e-4);
}

// Between the steps that end an animation only the player's clock runs: what reads an entry or the pose still
// sees each frame's time, whatever the scale of each frame, and an entry let go keeps the time it reached.
TEST_F(SkeletonPlayer, EntriesAndPosesReadEachFramesTimeAndKeepItWhenLetGo) {
    SkeletonAnimation* anim = Make();
    auto curves = anim->SetAnimation(0, "curves", false);
    auto idle = anim->SetAnimation(1, "idle", true);
    Frames(30);
    EXPECT_NEAR(curves->Time(), 0.5, 1e-5);
    // The pose must be brought up to the frame when it is read, even though no animation has
    // ended. 0.5 s gives the same 0.1464 as in the curve test.
    EXPECT_NEAR(Bone(*anim, "head").y, 0.14644662f, 1e-4);
    // The scale applies from here on and must not reach back: 0.5 s already played plus 30 frames
    // at half speed make 0.75. Multiplying the whole elapsed time by the new scale would give 0.5.
    anim->timeScale = 0.5f;
    Frames(30);
    EXPECT_NEAR(curves->Time(), 0.75, 1e-5);
    // Running backwards, it stops at the start.
    anim->timeScale = -1;
    // One second backwards from 0.75 would be -0.25. The time stops at 0 and the excess is
    // forgotten, otherwise the 12 frames that follow would end at -0.05 instead of 0.2.
    Frames(60);
    EXPECT_FLOAT_EQ(curves->Time(), 0);
    anim->timeScale = 1;
    Frames(12);
    EXPECT_NEAR(curves->Time(), 0.2, 1e-5);
    EXPECT_NEAR(idle->Time(), 0.2, 1e-4);

    // Replaced, then its player gone: each entry stays where it was let go.
    auto replaced = anim->SetAnimation(0, "fade", false);
    Frames(6);
    EXPECT_NEAR(curves->Time(), 0.2, 1e-5);
    EXPECT_NEAR(replaced->Time(), 0.1, 1e-5);
    // Stepped in the frame whose end takes it away, and never again.
    Destroy(anim->gameObject);
    Frames(6);
    EXPECT_NEAR(replaced->Time(), 0.1 + 1.0 / 60, 1e-5);
    EXPECT_FALSE(replaced->IsComplete());
}

// Each handler sets the next animation on the track that is just reporting. The durations are 12,
// 30, 15 and 12 frames, and no time may be lost or carried over at the joins.
TEST_F(SkeletonPlayer, ChainedCompletionsStartEachNextAnimationAtZeroInTheSameStep) {
    SkeletonAnimation* anim = Make();
    // The order a unit plays its attack combo in, by animation slot, then its idle looped.
    const std::vector<std::string> slots = {"attack", "pop up", "idle", "curves", "fade"};
    const std::vector<int> order = {0, 1, 2, 0};
    std::vector<std::string> started;
    std::vector<std::shared_ptr<TrackEntry>> entries;
    // Held in a std::function captured by reference so that it can call itself from the handlers.
    // The step is captured by value, because a handler runs long after the call that made it has
    // returned.
    std::function<void(size_t)> play = [&](size_t step) {
        // Step 4 is past the end of the order: it plays slot 4, "fade", looped and without a
        // handler, which ends the chain.
        bool last = step == order.size();
        auto entry = anim->SetAnimation(0, slots[last ? 4 : order[step]], last);
        started.push_back(entry->animation);
        entries.push_back(entry);
        if (!last) {
            entry->Complete = [&, step](TrackEntry&) { play(step + 1); };
        }
    };
    play(0);
    Frames(12);  // attack, 0.2 s
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(entries[1]->animation, "pop up");
    // The new entry starts at 0 on the very frame the old one ended and is not moved further by
    // that step.
    EXPECT_FLOAT_EQ(entries[1]->Time(), 0);
    EXPECT_NEAR(Bone(*anim, "root").x, 0, 1e-5);  // the new animation's first key, not the old end pose
    // 30 frames for "pop up", 15 for "idle" and 12 for the second "attack", 57 in all, so "fade"
    // starts exactly on the last of them. One frame lost at any join would leave it missing.
    Frames(30 + 12 + 15);
    EXPECT_EQ(started, (std::vector<std::string>{"attack", "pop up", "idle", "attack", "fade"}));
    EXPECT_EQ(anim->Current(0), entries.back());
    EXPECT_TRUE(anim->Current(0)->loop);
    EXPECT_FLOAT_EQ(entries[3]->Time(), 0.2f);  // a replaced entry is left where it ended
    // "fade" comes to the end of its 1 s cycle here. It has no handler, so nothing further is
    // started.
    Frames(60);
    EXPECT_EQ(started.size(), 5u);
}

// Both things a handler does here pull away what the player is using: its own stored function, and
// all the tracks. The player must hold on to the function it is calling and look at its tracks
// again afterwards.
TEST_F(SkeletonPlayer, CallbackMayClearItsOwnHandlerOrRebuildTheSkeleton) {
    SkeletonAnimation* anim = Make();
    std::vector<std::string> calls;
    // Track 0 rebuilds at 0.5 s while track 1, which reported once at 0.25 s, is still due in that step.
    anim->SetAnimation(0, "pop up", true)->Complete = [&](TrackEntry&) {
        calls.push_back("rebuild");
        anim->Initialize(true);
    };
    // The handler drops itself and then still reads what it captured (long enough to live on the heap).
    anim->SetAnimation(1, "idle", true)->Complete = [&, tag = std::string(40, 'x')](TrackEntry& e) {
        // Assigning null destroys the stored function while it runs. Reading tag on the next line
        // works just if the player keeps the called function alive until it returns.
        e.Complete = nullptr;
        calls.push_back(tag);
    };
    Frames(60);
    // Track 1 reports at frame 15 and has no handler afterwards. At frame 30 track 0 rebuilds and
    // empties both tracks, so the remaining 30 frames add no calls.
    EXPECT_EQ(calls, (std::vector<std::string>{std::string(40, 'x'), "rebuild"}));
    EXPECT_EQ(anim->Current(0), nullptr);
    EXPECT_EQ(anim->Current(1), nullptr);
}

// Tracks are gone through in rising order, so track 2 is still to come when the handler of track 0
// fills it. The new entry must not be stepped in that same pass, or it would start with time
// already spent.
TEST_F(SkeletonPlayer, AnimationSetByACallbackOnAnotherTrackWaitsForTheNextStep) {
    SkeletonAnimation* anim = Make();
    std::shared_ptr<TrackEntry> started;
    int replacedReports = 0;
    // Both end on frame 12; track 0 reports first and replaces what track 2 was playing.
    anim->SetAnimation(0, "attack", false)->Complete = [&](TrackEntry&) {
        started = anim->SetAnimation(2, "curves", false);
    };
    anim->SetAnimation(2, "attack", false)->Complete = [&](TrackEntry&) { ++replacedReports; };
    Frames(12);
    ASSERT_NE(started, nullptr);
    // The replaced entry reached its end on this frame too, but it was off its track before its
    // turn came and so is not reported.
    EXPECT_EQ(replacedReports, 0);
    EXPECT_FLOAT_EQ(started->Time(), 0);
    Frames(1);
    EXPECT_NEAR(started->Time(), 1.0 / 60, 1e-6);
}

// A misspelt name must not stop what is playing. The log line names the skeleton, the animation
// and the object, so that the caller can be found from it.
TEST_F(SkeletonPlayer, UnknownAnimationIsALogLineAndTheCurrentOneGoesOn) {
    SkeletonAnimation* anim = Make("Enemy3");
    auto entry = anim->SetAnimation(0, "idle", true);
    LogCapture log;
    EXPECT_EQ(anim->SetAnimation(0, "atack", false), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("'tester'"));
    EXPECT_THAT(log.lines[0], HasSubstr("'atack'"));
    EXPECT_THAT(log.lines[0], HasSubstr("'Enemy3'"));
    EXPECT_EQ(anim->Current(0), entry);
    // Six frames are 0.1 s, so the entry went on from where it was and was not restarted by the
    // failed call.
    Frames(6);
    EXPECT_NEAR(entry->Time(), 0.1, 1e-4);
}

// Initialize is not called here, so SetAnimation has to try the load itself. This gives two lines,
// one for the file and one for the animation that cannot play. The three frames add none, so a
// player without data does not log on every step.
TEST_F(SkeletonPlayer, MissingSkeletonIsLoggedAndPlaysNothing) {
    auto* anim = NewObject("Ghost")->AddComponent<SkeletonAnimation>();
    LogCapture log;
    anim->skeletonName = "nobody";
    EXPECT_EQ(anim->SetAnimation(0, "idle", true), nullptr);
    Frames(3);
    EXPECT_TRUE(anim->WorldPoses().empty());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0], HasSubstr("nobody"));
    EXPECT_THAT(log.lines[1], HasSubstr("cannot play 'idle'"));
}

// flipX is set after Make and takes effect with the next computed pose, without Initialize.
// Mirroring turns R(r) S(sx, sy) into R(-r) S(-sx, sy), so x, rotation and the x scale change sign
// while y and the y scale stay.
TEST_F(SkeletonPlayer, FlipMirrorsTheWorldPoseHorizontally) {
    SkeletonAnimation* plain = Make("Plain");
    SkeletonAnimation* flipped = Make("Flipped");
    flipped->flipX = true;
    for (SkeletonAnimation* anim : {plain, flipped}) {
        anim->SetAnimation(0, "curves", false);
        anim->Advance(1.5);
    }
    for (size_t i = 0; i < plain->WorldPoses().size(); ++i) {
        const BonePose& a = plain->WorldPoses()[i];
        const BonePose& b = flipped->WorldPoses()[i];
        EXPECT_NEAR(b.x, -a.x, 1e-5) << i;
        EXPECT_NEAR(b.y, a.y, 1e-5) << i;
        EXPECT_NEAR(b.rotation, -a.rotation, 1e-4) << i;
        EXPECT_NEAR(b.scaleX, -a.scaleX, 1e-5) << i;
        EXPECT_NEAR(b.scaleY, a.scaleY, 1e-5) << i;
        // A point off both axes is used, so that an error in the sign of either matrix column
        // would show.
        Vector2 p = plain->WorldMatrices()[i].TransformPoint({0.3f, 0.7f});
        Vector2 q = flipped->WorldMatrices()[i].TransformPoint({0.3f, 0.7f});
        EXPECT_NEAR(q.x, -p.x, 1e-5) << i;
        EXPECT_NEAR(q.y, p.y, 1e-5) << i;
    }
    // Guards the comparisons above: if the poses had x at 0, they would equal their mirror image
    // and the loop would prove little. Root is at 0.5 here and the arm with it.
    EXPECT_GT(plain->WorldPoses()[plain->Data()->FindBone("arm")].x, 0.4f);
}

// A rebuild empties the tracks and recomputes the pose at once, with the flip taken into account:
// head stands at 3 in the setup pose and at -3 here, before any frame has run.
TEST_F(SkeletonPlayer, InitializeDropsThePlayingAnimationBackToTheSetupPose) {
    SkeletonAnimation* anim = Make();
    int completions = 0;
    auto entry = anim->SetAnimation(0, "pop up", false);
    entry->Complete = [&](TrackEntry&) { ++completions; };
    Frames(20);
    EXPECT_GT(Bone(*anim, "root").x, 1);
    anim->flipX = true;
    anim->Initialize(true);
    EXPECT_EQ(anim->Current(0), nullptr);
    EXPECT_NEAR(Bone(*anim, "root").x, 0, 1e-6);
    EXPECT_NEAR(Bone(*anim, "head").x, -3, 1e-6);
    // Runs well past the 0.5 s at which "pop up" would have ended. The entry is still held by the
    // test with its handler set, yet being off its track it must not report.
    Frames(60);
    EXPECT_EQ(completions, 0);
}

// The destruction is put off, so the player outlives its own handler and goes later in the frame.
// The looped animation would otherwise report again at frame 30.
TEST_F(SkeletonPlayer, ObjectDestroyedInsideItsCompletionIsSafe) {
    SkeletonAnimation* anim = Make("Doomed");
    // Taken while the object lives: unlike the raw pointer, it can still be asked afterwards
    // whether the component is there.
    Ref<SkeletonAnimation> ref(anim);
    int completions = 0;
    anim->SetAnimation(0, "idle", true)->Complete = [&](TrackEntry&) {
        ++completions;
        Destroy(anim->gameObject);
    };
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ref);
}

// The harder case: the components are gone by the time the handler returns. The player's step must
// not go on to its second track, nor the system to a player that was freed or hidden.
TEST_F(SkeletonPlayer, SkeletonsFreedOrHiddenInsideACompletionAreNotTouchedAgain) {
    SkeletonAnimation* first = Make("First");
    SkeletonAnimation* second = Make("Second");
    SkeletonAnimation* third = Make("Third");
    Ref<SkeletonAnimation> secondRef(second);
    int completions = 0;
    // Both tracks of the first skeleton and the whole second one go, and the third is hidden, while the
    // first reports.
    first->SetAnimation(0, "idle", true)->Complete = [&](TrackEntry&) {
        ++completions;
        third->gameObject->SetActive(false);
        Destroy(first->gameObject);
        Destroy(second->gameObject);
        // Carries out the destructions now instead of at the end of the frame, which frees the
        // reporting player under its own call. It stands last in the handler, so nothing is read
        // after it.
        engine.FlushDestroys();
    };
    first->SetAnimation(1, "idle", true)->Complete = [&](TrackEntry&) { ++completions; };
    second->SetAnimation(0, "idle", true)->Complete = [&](TrackEntry&) { ++completions; };
    auto hidden = third->SetAnimation(0, "idle", true);
    hidden->Complete = [&](TrackEntry&) { ++completions; };
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(secondRef);
    // The third player had 14 steps before the handler ran on the 15th. It was hidden before its
    // turn in that frame, so it did not move then or later.
    EXPECT_NEAR(hidden->Time(), 14.0 / 60, 1e-5);
}

// The system lists each enabled player once: switched off and on again before a step, taken out in the
// middle of the list, or gone, the others keep their pace and none moves twice in a frame.
TEST_F(SkeletonPlayer, PlayersSwitchedOffAndOnOrGoneLeaveTheOthersAtOneStepAFrame) {
    SkeletonAnimation* first = Make("First");
    SkeletonAnimation* second = Make("Second");
    SkeletonAnimation* third = Make("Third");
    auto a = first->SetAnimation(0, "curves", false);
    auto b = second->SetAnimation(0, "curves", false);
    auto c = third->SetAnimation(0, "curves", false);
    // Off and on again with no step between: if the old place in the list were kept beside a new
    // one, the first check would read 0.2 instead of 0.1.
    first->SetEnabled(false);
    first->SetEnabled(true);
    Frames(6);
    EXPECT_NEAR(a->Time(), 0.1, 1e-5);
    // Takes out the player in the middle, so the third must still be stepped while the second
    // stands still at 0.1.
    second->gameObject->SetActive(false);
    Frames(6);
    second->gameObject->SetActive(true);
    // The second is back and the first pauses, so in this block b goes from 0.1 to 0.2, c from 0.2
    // to 0.3, and a stays at 0.2.
    first->SetEnabled(false);
    Frames(6);
    EXPECT_NEAR(a->Time(), 0.2, 1e-5);
    EXPECT_NEAR(b->Time(), 0.2, 1e-5);
    EXPECT_NEAR(c->Time(), 0.3, 1e-5);
    // One player leaves for good and another comes back in the same frame; a and b must both gain
    // exactly one block.
    Destroy(third->gameObject);
    first->SetEnabled(true);
    Frames(6);
    EXPECT_NEAR(a->Time(), 0.3, 1e-5);
    EXPECT_NEAR(b->Time(), 0.3, 1e-5);
    // A player made after these changes joins at the pace of the others and starts from its own 0.
    SkeletonAnimation* fourth = Make("Fourth");
    auto d = fourth->SetAnimation(0, "curves", false);
    Frames(6);
    EXPECT_NEAR(a->Time(), 0.4, 1e-5);
    EXPECT_NEAR(d->Time(), 0.1, 1e-5);
}

}  // namespace
}  // namespace zx::test
