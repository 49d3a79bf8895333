// Boards played one after another in one run, as a player going on from a won board does: the next board
// takes its drag from its first frame, whatever the last board's fight moved aside.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

// Board 38's winning drag passes where the Skip button stood aside during board 37's fight.
TEST(BoardAfterBoard, TheCampaignBotWinsBoardsThirtySevenToThirtyNineInOneRun) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        TempDir dir;
        RunResult run = RunZorvex(dir, "", {"--autoplay", "37-39", "--seed", seed});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Won 3 of 3 levels"), std::string::npos) << run.output;
    }
}

// From a won board to a zone level: the Skip button stands aside only while a board's fight is on screen, so
// on the next kind of level it is back in its place at the foot, off the map's pieces.
TEST(BoardAfterBoard, SkipIsBackInItsPlaceOnTheLevelAfterABoard) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "", {"--autoplay", "40-41"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.state["level"]["mode"], "zone") << run.state["level"].dump();
    const nlohmann::json* skip = nullptr;
    for (const auto& target : run.state["touch"]) {
        if (target["path"] == "Screens/PanelGamePlay/BtnSkipClick") {
            skip = &target;
        }
    }
    ASSERT_NE(skip, nullptr) << run.state["touch"].dump();
    // The rect is left, bottom, right, top in canvas units; the foot of the screen is below zero.
    EXPECT_LT((*skip)["rect"][3].get<double>(), 0) << skip->dump();
}

}  // namespace
}  // namespace zx::test
