// The board fight's numbers through the real binary: sampled frame by frame while the fighters clash, both
// numbers run down together, the winner's to the army that survives and the loser's to nothing, and the
// result (screen, level, coins) is the one the committed path decided.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Seconds after the release: before the fighters meet, three times while they trade blows, and once the
// clash is over but before the outcome.
const double kSampleTimes[] = {1.9, 2.6, 3.3, 4.0, 4.8};

struct ClashCase {
    const char* name;
    const char* path;  // board 21 is a column of 4, 3 and 5 against a boss of 9
    int hero, boss;    // what the labels show when the fighters meet
    int heroEnds, bossEnds;
    bool won;
};

class BoardClashScenario : public ::testing::TestWithParam<ClashCase> {};

int Shown(const nlohmann::json& board, const char* label) {
    return std::stoi(board[label].get<std::string>());
}

TEST_P(BoardClashScenario, BothNumbersRunDownAsTheArmiesClash) {
    const ClashCase& c = GetParam();
    TempDir dir;
    std::vector<int> heroShown, bossShown;
    for (double at : kSampleTimes) {
        SCOPED_TRACE(at);
        RunResult run = RunZorvex(
            dir, std::string(kLaunchAndPlay) + c.path + "release\nwait " + std::to_string(at) + "\n",
            kFirstBoard);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json& board = run.state["board"];
        ASSERT_TRUE(board.is_object()) << run.state.dump(2);
        heroShown.push_back(Shown(board, "txtArmyUser"));
        bossShown.push_back(Shown(board, "txtArmyBoss"));
        EXPECT_EQ(heroShown.back() - bossShown.back(), c.hero - c.boss) << "both drop by the same amount";
    }
    EXPECT_EQ(heroShown.front(), c.hero);
    EXPECT_EQ(bossShown.front(), c.boss);
    for (size_t i = 1; i + 1 < heroShown.size(); ++i) {
        EXPECT_LT(heroShown[i], heroShown[i - 1]) << "sample " << i;
        EXPECT_GT(heroShown[i], c.heroEnds) << "sample " << i;
    }
    EXPECT_EQ(heroShown.back(), c.heroEnds);
    EXPECT_EQ(bossShown.back(), c.bossEnds);

    RunResult result =
        RunZorvex(dir, std::string(kLaunchAndPlay) + c.path + "release\nwait 11\n", kFirstBoard);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.state["screens"]["win"], c.won) << result.state.dump(2);
    EXPECT_EQ(result.state["screens"]["lose"], !c.won);
    EXPECT_EQ(result.state["board"]["txtArmyUser"], std::to_string(c.heroEnds));
    EXPECT_EQ(result.state["prefs"]["Level"], c.won ? 22 : 21);
    EXPECT_EQ(result.state["prefs"].value("Coin", 0), c.won ? 30 : 0);
}

const ClashCase kClashes[] = {
    {"AWinningHeroEndsAtTheArmyThatSurvives", "press-button 0\nenter-button 1\nenter-button 2\n", 12, 9, 3, 0,
     true},
    {"ABeatenHeroRunsOutAndTheBossKeepsTheRest", "press-button 0\nenter-button 1\n", 7, 9, 0, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Board21, BoardClashScenario, ::testing::ValuesIn(kClashes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
