/*
 * Feeds script text to ParseScript together with a small command table and checks which side of
 * the returned variant comes back. Good text gives a list of ScriptLine entries with the source
 * line, verb and arguments of each command. Bad text gives a ScriptError with a line and a
 * message, checked through a table of one-fault scripts and a separate case for an embedded NUL.
 */
#include <gtest/gtest.h>

#include "app/automation/Script.h"

namespace zx::test {
namespace {

// Has a command for each argument shape the tests need: numbers, a whole number, a word from a
// fixed list, the rest of the line, and none.
CommandTable Table() {
    CommandTable table;
    table.Add("wait", {{ArgKind::Number}});
    table.Add("focus", {{ArgKind::Word}, {"lost", "gained"}});
    table.Add("tap", {{ArgKind::Number, ArgKind::Number}});
    table.Add("press-button", {{ArgKind::Integer}});
    table.Add("screenshot", {{ArgKind::Rest}});
    table.Add("quit", {});
    return table;
}

TEST(ScriptTest, ParsesCommandsSkippingCommentsAndBlankLines) {
    auto parsed = ParseScript(
        "# start\nwait 1.5\n\n  tap -1 2.25  # a point\r\nscreenshot out dir/a b.png\nquit\n", Table());
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
    const auto& lines = std::get<std::vector<ScriptLine>>(parsed);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 2);
    EXPECT_DOUBLE_EQ(lines[0].Number(0), 1.5);
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_DOUBLE_EQ(lines[1].Number(0), -1);
    // A Rest argument keeps its spaces and stays one string.
    EXPECT_EQ(lines[2].args, (std::vector<std::string>{"out dir/a b.png"}));
    EXPECT_EQ(lines[3].verb, "quit");
}

// One faulty script; name becomes part of the test's name, so it must be unique and alphanumeric,
// and says is a fragment of the expected message.
struct BadLine {
    const char* name;
    const char* text;
    int line;
    const char* says;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesTheLineAndTheProblem) {
    auto parsed = ParseScript(GetParam().text, Table());
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    const auto& error = std::get<ScriptError>(parsed);
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrorTest,
    ::testing::Values(BadLine{"UnknownCommand", "wait 1\nfly 3\n", 2, "unknown command 'fly'"},
                      BadLine{"MissingArgument", "wait\n", 1, "takes 1"},
                      BadLine{"ExtraArgument", "wait 1 2\n", 1, "takes 1"},
                      BadLine{"WordForANumber", "wait soon\n", 1, "not a number"},
                      BadLine{"NotANumber", "wait nan\n", 1, "not a number"},
                      BadLine{"FractionForAnIndex", "press-button 1.5\n", 1, "not a whole number"},
                      BadLine{"IndexOutOfRange", "press-button 99999999999\n", 1, "not a whole number"},
                      BadLine{"UnknownChoice", "focus sideways\n", 1, "not one of"},
                      BadLine{"ArgumentToACommandWithout", "quit now\n", 1, "takes 0"},
                      BadLine{"TooFewArguments", "screenshot\n", 1, "needs more"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptTest, NulByteInTheMiddleIsRejected) {
    // The explicit length, 7 + 8 = 15 bytes, keeps the text whole; built from the bare literal,
    // the string would end at the NUL.
    std::string text("wait 1\nwa\0it 2\n", 15);
    auto parsed = ParseScript(text, Table());
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    EXPECT_EQ(std::get<ScriptError>(parsed).line, 2);
}

}  // namespace
}  // namespace zx::test
