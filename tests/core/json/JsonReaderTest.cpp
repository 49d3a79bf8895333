// The shared data-file reader: depth-limited parsing and the first fault with its location.
#include "core/json/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zx::json {
namespace {

TEST(JsonParse, ReadsAWholeDocument) {
    ParseResult parsed = Parse(R"({"a": [1, 2, {"b": true}], "c": "text"})");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.value["a"][2]["b"], true);
}

// Bytes are counted from one: in {"a": 1,, the second comma is the ninth. A failed parse leaves
// the value null, so no half-read document can be used by mistake.
TEST(JsonParse, NamesTheByteOfASyntaxError) {
    ParseResult parsed = Parse(R"({"a": 1,, "b": 2})");
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.error, "not valid JSON at byte 9");
    EXPECT_TRUE(parsed.value.is_null());
}

TEST(JsonParse, RefusesNestingPastTheLimitWithoutRecursing) {
    // Far deeper than any stack could hold if the parse, a copy or a dump recursed per level.
    constexpr int kDepth = 200000;
    // Every bracket is closed, so the text is well-formed and only the depth limit can refuse it.
    // No limit is passed, so this also pins the default of 64.
    std::string deep = "{\"x\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    ParseResult parsed = Parse(deep);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.error, "nested deeper than 64 levels");
    EXPECT_TRUE(parsed.value.is_null());
}

// The limit is inclusive: "[[[[]]]]" is four levels and passes with a limit of 4, while one more
// pair around it makes five and is refused.
TEST(JsonParse, AcceptsNestingUpToTheLimit) {
    std::string atLimit = std::string(4, '[') + std::string(4, ']');
    EXPECT_TRUE(Parse(atLimit, 4).Ok());
    EXPECT_FALSE(Parse("[" + atLimit + "]", 4).Ok());
}

// Each document is well-formed JSON, so when ok is false the nesting depth is the only reason for
// the refusal.
struct DepthCase {
    const char* name;
    const char* document;
    bool ok;
};

class JsonParseDepth : public ::testing::TestWithParam<DepthCase> {};

// Only arrays and objects count towards the limit of two here, never brackets inside strings.
TEST_P(JsonParseDepth, CountsOnlyStructure) {
    ParseResult parsed = Parse(GetParam().document, 2);
    EXPECT_EQ(parsed.Ok(), GetParam().ok) << parsed.error;
}

// The escape rows check where a string ends. In ["\"[[[[", 1] the escaped quote keeps the string
// open, so the brackets are text and the depth is 1. In ["\\", [[1]]] the backslash is itself
// escaped, so the next quote closes the string and the arrays after it reach depth 3, past the
// limit of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParseDepth,
    ::testing::Values(DepthCase{"BracketsInsideAStringAreText", R"(["[[[[{{"])", true},
                      DepthCase{"AnEscapedQuoteKeepsTheStringOpen", R"(["\"[[[[", 1])", true},
                      DepthCase{"AnEscapedBackslashEndsTheStringAtTheQuote", R"(["\\", [[1]]])", false},
                      DepthCase{"AnEscapedQuoteDoesNotEndTheString", R"(["\"", [[1]]])", false},
                      DepthCase{"ObjectsCountLikeArrays", R"({"a": {"b": {}}})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonParse, ANulByteMakesTheTextInvalidWhereverItIs) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after each \0; a plain literal would be cut there, and the
    // first text would become the valid document {"a": false}. The three rows put the NUL after a
    // complete document, at the very end and inside a string.
    for (std::string text : {"{\"a\": false}\0{ this is not JSON"s, "[1, 2]\0"s, "{\"a\": \"x\0y\"}"s}) {
        ParseResult parsed = Parse(text);
        EXPECT_FALSE(parsed.Ok()) << parsed.value.dump();
        // Only the start of the message is matched, since the byte position differs from row to
        // row.
        EXPECT_NE(parsed.error.find("NUL byte at byte"), std::string::npos) << parsed.error;
    }
}

// The text is correct JSON grammar, but 1e999 is beyond the largest double, about 1.8e308, so it
// must fail rather than become infinity.
TEST(JsonParse, RefusesANumberTooLargeForAnyType) {
    EXPECT_FALSE(Parse("[1e999]").Ok());
}

// Shared by the board and the clips suites; an empty fault means the document is sound.
struct FaultCase {
    const char* name;
    const char* document;
    const char* fault;
};

// Reads a small board-like file: {"boss": int 1..100, "buttons": [{"pos": [x, y], "on": bool}...]}.
std::string ReadBoard(const nlohmann::json& document) {
    JsonReader root(document);
    // The list names what may appear, not what must: a missing "title" is accepted, while a
    // missing "boss" is only reported by the Int read below.
    if (root.ObjectWith({"boss", "buttons", "title", "score"})) {
        // The values read are dropped because only the fault matters here. Reading goes on after a
        // failure, which is what lets the cases check that a later fault does not replace the
        // first.
        root.Int("boss", 1, 100);
        root.StringOr("title", "");
        root.IntOr("score", 0);
        // Between 1 and 3 elements are accepted. A failed read gives an empty optional, so the
        // loop is skipped and the fault stays with the root.
        if (auto buttons = root.Array("buttons", 1, 3)) {
            for (const JsonReader& button : *buttons) {
                if (!button.ObjectWith({"pos", "on"})) {
                    continue;
                }
                if (auto pos = button.Field("pos")) {
                    // The first two arguments bound the element count and the last two bound each
                    // value. With equal count bounds the message says "must have 2 elements"
                    // instead of giving a range.
                    pos->AsNumbers(2, 2, -10, 10);
                }
                button.BoolOr("on", false);
            }
        }
    }
    // Faults found by the nested readers are visible here too, with their path: a bad second
    // coordinate in the second button is reported as buttons[1].pos[1].
    return root.Fault();
}

class JsonReaderFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(JsonReaderFaultTest, KeepsTheFirstFaultWithItsLocation) {
    ParseResult parsed = Parse(GetParam().document);
    // The document has to parse first, so that the fault compared below comes from the reader and
    // not from the syntax.
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(ReadBoard(parsed.value), GetParam().fault);
}

// Messages are compared whole, so a change of wording in the reader must be made here as well. The
// score 3000000000 does not fit 32 bits; narrowed without a check it would wrap to -1294967296 and
// pass unnoticed. In the last row both "boss" and "pos" are wrong, and "boss" is expected because
// it is read first.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderFaultTest,
    testing::Values(
        FaultCase{"ASoundBoard", R"({"boss": 5, "buttons": [{"pos": [1, 2], "on": true}]})", ""},
        FaultCase{"NotAnObject", R"([1])", "must be an object"},
        FaultCase{"UnknownTopField", R"({"boss": 5, "buttons": [], "bos": 1})",
                  "has an unknown field \"bos\""},
        FaultCase{"MissingField", R"({"buttons": [{"pos": [1, 2]}]})", "needs \"boss\""},
        FaultCase{"IntegerOutOfRange", R"({"boss": 101, "buttons": [{"pos": [1, 2]}]})",
                  "boss: must be an integer within [1, 100]"},
        FaultCase{"FractionForAnInteger", R"({"boss": 1.5, "buttons": [{"pos": [1, 2]}]})",
                  "boss: must be an integer"},
        FaultCase{"HugeUnsigned", R"({"boss": 18446744073709551615, "buttons": [{"pos": [1, 2]}]})",
                  "boss: must be an integer within [1, 100]"},
        FaultCase{"TooFewElements", R"({"boss": 5, "buttons": []})",
                  "buttons: must have within [1, 3] elements, has 0"},
        FaultCase{"WrongCountForAFixedSize", R"({"boss": 5, "buttons": [{"pos": [1]}]})",
                  "buttons[0].pos: must have 2 elements, has 1"},
        FaultCase{"IntegerPastThirtyTwoBitsNamesTheExactBounds",
                  R"({"boss": 5, "score": 3000000000, "buttons": [{"pos": [1, 2]}]})",
                  "score: must be an integer within [-2147483648, 2147483647]"},
        FaultCase{"NestedLocation", R"({"boss": 5, "buttons": [{"pos": [1, 2]}, {"pos": [1, 20]}]})",
                  "buttons[1].pos[1]: must be a number within [-10, 10]"},
        FaultCase{"WrongKindOfOptionalField", R"({"boss": 5, "buttons": [{"pos": [1, 2], "on": 1}]})",
                  "buttons[0].on: must be true or false"},
        FaultCase{"OptionalTextOfTheWrongKind", R"({"boss": 5, "title": 3, "buttons": [{"pos": [1, 2]}]})",
                  "title: must be a text"},
        FaultCase{"OnlyTheFirstFaultIsKept", R"({"boss": 0, "buttons": [{"pos": "x"}]})",
                  "boss: must be an integer within [1, 100]"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Reads a small animation-like file whose member names are data:
// {"animations": {NAME: {"duration": number > 0, "loop": bool}}, "steps": [at least one integer]}.
std::string ReadClips(const nlohmann::json& document) {
    // A named array is passed here where ReadBoard passes a braced list, so both ways of giving
    // the allowed names are covered.
    static constexpr std::string_view kTop[] = {"animations", "steps"};
    JsonReader root(document);
    if (!root.ObjectWith(kTop)) {
        return root.Fault();
    }
    auto animations = root.Field("animations");
    // Both steps can come back empty: when "animations" is missing or is not an object, clips
    // holds nothing, the loop condition stops at once and "steps" is still read.
    auto clips = animations ? animations->Members() : std::nullopt;
    for (size_t i = 0; clips && i < clips->size(); ++i) {
        const JsonReader& clip = (*clips)[i].second;
        if (clip.ObjectWith({"duration", "loop"})) {
            clip.Number("duration", 0.01, 60);
            // "loop" may be absent, so it is looked for before it is read. In the "pop up" case
            // the "idle" clip has no "loop", and the fault expected is still the later missing
            // "duration".
            if (clip.Has("loop")) {
                clip.Field("loop")->AsBool();
            }
        }
    }
    // Without an upper bound any count from 1 up is accepted, and the message changes to "at least
    // 1 element".
    root.Array("steps", 1);
    return root.Fault();
}

class JsonReaderMembersTest : public testing::TestWithParam<FaultCase> {};

TEST_P(JsonReaderMembersTest, LocatesFaultsUnderMemberNames) {
    ParseResult parsed = Parse(GetParam().document);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(ReadClips(parsed.value), GetParam().fault);
}

// Member names go into the path unquoted, spaces included, as in "animations.pop up". An empty
// "animations" object is no fault: the last row gets past it and fails on "steps". The "pop up"
// document also lacks "steps", but the earlier fault is the one kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderMembersTest,
    testing::Values(
        FaultCase{"ASoundFile", R"({"animations": {"idle": {"duration": 1, "loop": true}}, "steps": [1]})",
                  ""},
        FaultCase{"UnknownFieldFromAListOfNames", R"({"animations": {}, "steps": [1], "step": 2})",
                  "has an unknown field \"step\""},
        FaultCase{"MembersOfSomethingElse", R"({"animations": [1], "steps": [1]})",
                  "animations: must be an object"},
        FaultCase{"FaultUnderAMemberName", R"({"animations": {"idle": {"duration": 1}, "pop up": {}}})",
                  "animations.pop up: needs \"duration\""},
        FaultCase{"NotAFlag", R"({"animations": {"idle": {"duration": 1, "loop": "yes"}}, "steps": [1]})",
                  "animations.idle.loop: must be true or false"},
        FaultCase{"OpenEndedCountTooFew", R"({"animations": {}, "steps": []})",
                  "steps: must have at least 1 element, has 0"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Object checks the kind of value only, so "type" and "weight" pass without being listed. Ok is
// tested between the two reads because the second one leaves a fault on the root for good.
TEST(JsonReader, AnOpenObjectTakesAnyMembersButNoOtherKindOfValue) {
    nlohmann::json document = nlohmann::json::parse(R"({"call": {"type": 1, "weight": 2}, "calls": [1]})");
    JsonReader root(document);
    EXPECT_TRUE(root.Field("call")->Object());
    EXPECT_TRUE(root.Ok());
    EXPECT_FALSE(root.Field("calls")->Object());
    EXPECT_EQ(root.Fault(), "calls: must be an object");
}

// An absent optional field is no fault, so Ok still holds after three fallbacks. "n" is present
// and gives its own 3, not the fallback 7.
TEST(JsonReader, OptionalFieldsGiveTheirFallbackWhenAbsent) {
    nlohmann::json document = nlohmann::json::parse(R"({"n": 3})");
    JsonReader root(document);
    EXPECT_EQ(root.IntOr("n", 7), 3);
    EXPECT_EQ(root.IntOr("m", 7), 7);
    EXPECT_EQ(root.NumberOr("x", 0.5, 0, 1), 0.5);
    EXPECT_EQ(root.StringOr("s", "none"), "none");
    EXPECT_TRUE(root.Ok());
}

// The returned 7 looks the same as for an absent field, so a caller can tell a bad value from a
// missing one only by checking the fault.
TEST(JsonReader, AFailedOptionalReadGivesTheFallbackAndKeepsTheFault) {
    nlohmann::json document = nlohmann::json::parse(R"({"n": "three"})");
    JsonReader root(document);
    EXPECT_EQ(root.IntOr("n", 7), 7);
    EXPECT_EQ(root.Fault(), "n: must be an integer");
}

}  // namespace
}  // namespace zx::json
