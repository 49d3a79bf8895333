// The prototype's level file reader: the line forms it accepts and the files it refuses, with their faults.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "prototype/LevelFile.h"

namespace zx {
namespace {

// A line has fifteen numbers. A 1 among the first marks a road to the node of that position,
// counted from 0; a -1 in the thirteenth takes the node out of play; the fourteenth is the object
// kind, with 7 for the player and 2 for the big boss.
const std::string kEmptyLine = "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0},";
const std::string kPlayerLine = "{0,0,0,0,0,0,0,0,0,0,0,0,0,7,30},";
const std::string kBigBossLine = "{0,0,0,0,0,0,0,0,0,0,0,0,0,2,50},";

// Thirteen lines: the given lines by node, the player on node 10 and the big boss on node 12 unless given,
// empty nodes elsewhere.
std::string File(const std::map<int, std::string>& lines) {
    std::string text;
    for (int r = 0; r < kNodeCount; ++r) {
        auto given = lines.find(r);
        // A given line wins over the defaults for nodes 10 and 12, which is how a test takes away
        // the player or the big boss.
        text += (given != lines.end() ? given->second
                 : r == 10            ? kPlayerLine
                 : r == 12            ? kBigBossLine
                                      : kEmptyLine) +
                "\n";
    }
    return text;
}

std::string File(const std::string& row, int at) {
    return File(std::map<int, std::string>{{at, row}});
}

struct LineForm {
    const char* name;
    const char* line;
};

class AcceptedLineTest : public ::testing::TestWithParam<LineForm> {};

TEST_P(AcceptedLineTest, FillsTheRowWithTheFifteenNumbers) {
    std::string fault;
    auto matrix = LevelFile::Parse(File(GetParam().line, 3), fault);
    ASSERT_TRUE(matrix) << fault;
    // A road to node 10, object kind 1 and the number -20. The road is allowed because File puts
    // the player on node 10, so that node is in play.
    NodeRow expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, -20};
    EXPECT_EQ((*matrix)[3], expected);
}

// Empty pieces are skipped and not read as zeros: the line with doubled commas still holds exactly
// fifteen numbers.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, AcceptedLineTest,
    ::testing::Values(LineForm{"BracesAndTrailingComma", "{0,0,0,0,0,0,0,0,0,0,1,0,0,1,-20},"},
                      LineForm{"BracesWithoutComma", "{0,0,0,0,0,0,0,0,0,0,1,0,0,1,-20}"},
                      LineForm{"NoBraces", "0,0,0,0,0,0,0,0,0,0,1,0,0,1,-20"},
                      LineForm{"BlanksAroundNumbers", " { 0 , 0 , 0 , 0 , 0 ,0,0,0,0,0,1,0,\t0,1, -20 } , "},
                      LineForm{"EmptyPiecesBetweenCommas", "{0,,0,0,0,0,0,0,0,0,0,1,0,0,,1,-20},,"},
                      LineForm{"WindowsLineEnd", "{0,0,0,0,0,0,0,0,0,0,1,0,0,1,-20},\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Node 3 gets a line of zeros, which puts it in play so that the road from node 1 may lead there.
// Node 5 is empty in this file, so the built-in road to it is cleared before comparing.
TEST(LevelFileTest, TheBigBossLineFillsItsRowLikeTheBuiltInNodeOneWithoutTheRoadToFive) {
    std::string fault;
    auto matrix = LevelFile::Parse(
        File({{1, "{0,0,0,1,0,0,0,0,0,0,0,0,0,2,30},"}, {3, "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},"}}), fault);
    ASSERT_TRUE(matrix) << fault;
    NodeRow builtIn = BuiltInMap()[1];
    builtIn[5] = 0;
    EXPECT_EQ((*matrix)[1], builtIn);
}

// The two added lines would be faults if they were parsed.
TEST(LevelFileTest, OnlyTheFirstThirteenLinesAreRead) {
    std::string fault;
    auto matrix =
        LevelFile::Parse(File(kEmptyLine, 0) + "# a note for the designer, not a node\n{x}\n", fault);
    EXPECT_TRUE(matrix) << fault;
}

// The fault is a piece of the message, enough to tell which check refused the file.
struct Refused {
    const char* name;
    std::string text;
    const char* fault;
};

class RefusedFileTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedFileTest, IsRefusedWithItsFirstFault) {
    std::string fault;
    EXPECT_FALSE(LevelFile::Parse(GetParam().text, fault));
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

// Thirteen of these have the right number of lines but no node in play.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kEmptyLine + "\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    LevelFile, RefusedFileTest,
    ::testing::Values(
        Refused{"Empty", "", "0 lines, a level needs 13"},
        Refused{"TwelveLines", Lines(12), "12 lines, a level needs 13"},
        Refused{"FourteenNumbers", File("{0,0,0,0,0,0,0,0,0,0,0,0,0,0}", 2), "line 3: 14 numbers"},
        Refused{"SixteenNumbers", File("{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}", 2), "line 3: more than 15"},
        Refused{"NotANumber", File("{0,0,0,0,0,zero,0,0,0,0,0,0,0,0,0}", 4), "line 5: 'zero' is not"},
        Refused{"PastThirtyTwoBits", File("{0,0,0,0,0,0,0,0,0,0,0,0,0,5,2147483648}", 0), "'2147483648'"},
        Refused{"BraceInTheMiddle", File("{0,0,0,0,0,0,0},{0,0,0,0,0,0,0,0}", 0), "'0}' is not"},
        Refused{"ObjectKindEight", File("{0,0,0,0,0,0,0,0,0,0,0,0,0,8,5}", 0),
                "node 0: object kind 8 is not 0-7"},
        Refused{"NegativeObjectKind", File("{0,0,0,0,0,0,0,0,0,0,0,0,0,-1,5}", 6), "node 6: object kind -1"},
        Refused{"RoadToItself", File("{0,0,0,0,1,0,0,0,0,0,0,0,0,1,5}", 4),
                "node 4: a road to the node itself"},
        Refused{"RoadToAnEmptyNode", File("{0,0,1,0,0,0,0,0,0,0,0,0,0,1,5}", 4),
                "a road to node 2, which is not"},
        Refused{"RoadFromAnEmptyNode", File("{0,0,0,0,0,0,0,0,0,0,1,0,-1,0,0}", 4),
                "node 4 is not in play but"},
        Refused{"NoPlayer", Lines(13), "no node in play holds the player"},
        Refused{"TwoPlayers", File(kPlayerLine, 3), "the player stands on nodes 3 and 10"},
        Refused{"NoBigBoss", File({{7, "{0,0,0,0,0,0,0,0,0,0,1,0,0,1,5}"}, {12, kEmptyLine}}),
                "no node in play holds the big boss"},
        Refused{"RoadOverANode",
                File({{9, "{0,0,0,0,0,0,0,0,0,0,0,1,0,2,5}"}, {11, "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}"}}),
                "the road from node 9 to node 11 runs over node 10"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
