// The prototype's progress: the save file read at launch, the level select screen, the level a win leads
// to, the last level, and level files that are refused.
#include <gtest/gtest.h>

#include "tests/prototype/PrototypeFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

class PrototypeProgressTest : public PrototypeTest {
  protected:
    // Wins the short level on screen: one road to a big boss of 5.
    void WinShortLevel() {
        Script("wait 0.5\ntap-road 0\n");
        ASSERT_TRUE(RunUntil([] { return GameController::Ins->Screen() == "win"; }, 20));
    }
    std::vector<std::string> ShownLevelButtons() {
        std::vector<std::string> shown;
        for (const auto& button : GameController::Ins->buttonLevelArr) {
            if (button->activeSelf()) {
                shown.push_back(button->name);
            }
        }
        return shown;
    }
};

TEST_F(PrototypeProgressTest, ALaunchResumesTheSavedLevelAndCoinsWithoutRewritingThem) {
    WriteSave("4\n25\n");
    Start();
    json state = State();
    EXPECT_EQ(state["curLevel"], 4);
    EXPECT_EQ(state["saved"]["level"], 4);
    EXPECT_EQ(state["coinsShown"], "25");
    EXPECT_EQ(ReadFile(SavePath()), "4\n25\n");
}

TEST_F(PrototypeProgressTest, ADamagedSaveIsMovedAsideAndTheGameStartsFresh) {
    WriteSave("four\n");
    Start();
    EXPECT_EQ(State()["curLevel"], 1);
    EXPECT_EQ(State()["coinsShown"], "10");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(ReadFile(SavePath() + ".damaged"), "four\n");
    EXPECT_TRUE(Logged("is damaged"));
}

TEST_F(PrototypeProgressTest, TheLevelSelectShowsTheButtonsUpToTheLevelReached) {
    WriteSave("3\n10\n");
    Start();
    Script("click BtnShowSelectLevel\n");
    EXPECT_EQ(Screen(), "select");
    EXPECT_EQ(ShownLevelButtons(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(PrototypeProgressTest, ButtonsHiddenOnceComeBackWhenTheirLevelIsReached) {
    WriteLevel(1, kShortLevel);
    Start();
    Script("click BtnShowSelectLevel\n");
    EXPECT_EQ(ShownLevelButtons(), (std::vector<std::string>{"1"}));
    Script("click 1\n");
    WinShortLevel();
    Script("click BtnWinHome\nclick BtnShowSelectLevel\n");
    EXPECT_EQ(ShownLevelButtons(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(PrototypeProgressTest, WinningALevelPickedInTheSelectorAdvancesFromThatLevelAndKeepsTheReachedOne) {
    WriteSave("5\n10\n");
    WriteLevel(2, kShortLevel);
    Start();
    Script("click BtnShowSelectLevel\nclick 2\n");
    EXPECT_EQ(State()["level"], 2);
    WinShortLevel();
    EXPECT_EQ(State()["curLevel"], 3);
    EXPECT_EQ(ReadFile(SavePath()), "5\n10\n");
}

TEST_F(PrototypeProgressTest, NextAfterAWinPlaysTheFollowingLevel) {
    WriteLevel(1, kShortLevel);
    WriteLevel(2, kShortLevel);
    Start();
    Script("click BtnNewGame\n");
    WinShortLevel();
    Script("click BtnNext\nwait 0.5\n");
    EXPECT_EQ(State()["level"], 2);
    EXPECT_EQ(Screen(), "game");
}

TEST_F(PrototypeProgressTest, PlayStopsAtTheTwelfthLevel) {
    WriteSave("12\n10\n");
    WriteLevel(12, kShortLevel);
    Start();
    Script("click BtnNewGame\n");
    EXPECT_EQ(State()["level"], 12);
    WinShortLevel();
    EXPECT_EQ(State()["curLevel"], 12);
    EXPECT_FALSE(GameController::Ins->nextLevelButton->activeSelf()) << "no Next after the last level";
    EXPECT_EQ(ReadFile(SavePath()), "12\n10\n");
}

TEST_F(PrototypeProgressTest, AMalformedLevelIsRefusedByNameAndTheSelectorStaysUsable) {
    WriteSave("2\n10\n");
    WriteLevel(1, kShortLevel);
    WriteLevel(2, "{0,0,0}\n");
    Start();
    Script("click BtnShowSelectLevel\nclick 2\nwait 0.5\n");
    EXPECT_EQ(Screen(), "select");
    EXPECT_TRUE(Logged("data/prototype/Level2.txt: line 1: 3 numbers"));
    EXPECT_TRUE(PrototypeMap::Ins->roads.empty());
    Script("click 1\nwait 0.5\n");
    EXPECT_EQ(Screen(), "game");
    EXPECT_EQ(State()["level"], 1);
}

}  // namespace
}  // namespace zx::test
