// The board under a real pointer: a second press while a path is drawn, and swipes faster than a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Board 25, three rows of four (indices row by row from the top); 8 and 10 are start buttons, 1 and 5
// decoration:
//    0  1  2  3
//    4  5  6  7
//    8  9 10 11
constexpr const char* kPlayBoard25 =
    "wait 1\n"
    "ad close\n"
    "wait 0.5\n"
    "click BtnStart\n"
    "wait 1\n";

struct DragCase {
    std::string name;
    std::string gesture;
    nlohmann::json path;  // the path as it stands at the end
    bool committed;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class BoardPointer : public ::testing::TestWithParam<DragCase> {};

TEST_P(BoardPointer, ThePathFollowsTheFingerByTheRules) {
    const DragCase& c = GetParam();
    TempDir dir;
    RunResult run = RunZorvex(dir, std::string(kPlayBoard25) + c.gesture + "wait 0.5\nquit\n",
                              {"--pref", "Level=25", "--pref", "LevelMax=25"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& board = run.state["board"];
    ASSERT_TRUE(board.is_object()) << run.state.dump(2);
    EXPECT_EQ(board["path"], c.path);
    EXPECT_EQ(board["isComplete"], c.committed);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, BoardPointer,
    ::testing::Values(
        // The second press on start button 10 would have joined it after 4, a diagonal step away.
        DragCase{"ASecondPressWhileDrawingIsIgnored",
                 "press-button 8\nenter-button 4\npress-button 10\nenter-button 11\nrelease\n",
                 {8, 4},
                 true},
        DragCase{"ASecondPressDoesNotTakeTheRelease", "press-button 8\npress-button 10\nrelease\n",
                 nlohmann::json::array(), false},
        // From 8 straight up to 0 in one move: 4 lies between and joins first.
        DragCase{
            "AJumpTakesTheButtonsItPassesOver", "press-button 8\nenter-button 0\nrelease\n", {8, 4, 0}, true},
        DragCase{"SeveralMovesInOneFrameAllCount",
                 "press-button 8\ndrag-buttons 9 10 6\nwait 0.2\ndrag-buttons 7 3 2\nrelease\n",
                 {8, 9, 10, 6, 7, 3, 2},
                 true},
        // Across the decoration button 5 the path goes on only within a step of its last button.
        DragCase{"AJumpOverADecorationSkipsIt",
                 "press-button 8\nenter-button 4\ndrag-buttons 6\n",
                 {8, 4},
                 false}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zx::test
