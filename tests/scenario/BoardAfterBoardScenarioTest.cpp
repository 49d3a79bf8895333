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

}  // namespace
}  // namespace zx::test
