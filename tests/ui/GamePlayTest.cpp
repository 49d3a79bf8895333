// The gameplay screen: level label, progress strip, and its buttons.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// Starts levels from stored values and checks what the menu and the gameplay screen show, then
// what each button logs, plays and opens. The progress strip repeats every five levels, so its
// cases sit on both sides of the group borders. Build must come first, since it launches the
// screens with the given store. No ads are set up here, so Skip can log its click but cannot
// advance.
struct StripCase {
    const char* name;
    int level;
    int lit;  // marks showing the reached picture
    // The step within the group, from 0 to 4, divided by 4. Level 8 gives (8 - 1) % 5 = 2, so 3
    // marks are lit and the fill is 0.5.
    float fill;
};

class ProgressStripTest : public ScreensTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(ProgressStripTest, LightsTheStepWithinItsGroupOfFive) {
    const StripCase& c = GetParam();
    Build({{"Level", c.level}, {"LevelMax", c.level}});
    ui->BtnStart();
    // The loop below reads marks 0 to 4, so a shorter list must stop the test here.
    ASSERT_EQ(ui->lstProgressGp.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ui->lstProgressGp[i]->sprite, i < c.lit ? ui->stepGpOn : ui->stepGpOff) << "mark " << i;
    }
    EXPECT_FLOAT_EQ(ui->imgProgressGp->fillAmount, c.fill);
    EXPECT_EQ(ui->txtGamePlay->text, "Level " + std::to_string(c.level));
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressStripTest,
                         ::testing::Values(StripCase{"Level1OpensTheFirstGroup", 1, 1, 0},
                                           StripCase{"Level5FillsTheFirstGroup", 5, 5, 1},
                                           StripCase{"Level6OpensTheSecondGroup", 6, 1, 0},
                                           StripCase{"Level8IsHalfway", 8, 3, 0.5f},
                                           StripCase{"Level10FillsTheSecondGroup", 10, 5, 1},
                                           StripCase{"Level11OpensTheThirdGroup", 11, 1, 0},
                                           StripCase{"Level27IsAQuarterOfTheSixthGroup", 27, 2, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, LaunchShowsTheMainMenuWithStoredLevelCoinsAndLives) {
    // Level and LevelMax differ on purpose: the menu has to show the level to play, 5, and not the
    // highest reached, 9.
    Build({{"Level", 5}, {"LevelMax", 9}, {"Coin", 77}, {"TotalEnergy", 3}});
    EXPECT_TRUE(Shown(ui->panelMain));
    EXPECT_FALSE(Shown(ui->panelGamePlay));
    EXPECT_EQ(ui->txtLevelMain->text, "LEVEL 5/60");
    for (const Ref<Text>& label : {ui->txtCoinMain, ui->txtCoinWin, ui->txtCoinLose}) {
        EXPECT_EQ(label->text, "77");
    }
    EXPECT_EQ(gm->textEnergy->text, "3");
    EXPECT_EQ(sound->CurrentMusic(), 0);
    // Filling the labels at launch must not write to the store.
    EXPECT_EQ(StoredCoins(), 77);
}

// Lives do not gate play: with 0 left the level still loads.
TEST_F(ScreensTest, PlayHidesTheMenuAndLoadsTheLevelEvenWithNoLives) {
    Build({{"Level", 3}, {"LevelMax", 3}, {"TotalEnergy", 0}});
    ASSERT_TRUE(Click("BtnStart"));
    EXPECT_FALSE(Shown(ui->panelMain));
    EXPECT_TRUE(Shown(ui->panelGamePlay));
    EXPECT_TRUE(Logged("StartLevel_3"));
    EXPECT_EQ(Plays(5), 1);
}

TEST_F(ScreensTest, HintIsHiddenOnBoardLevels) {
    Build({{"Level", 21}, {"LevelMax", 21}});
    ui->BtnStart();
    EXPECT_FALSE(Shown(ui->btnHint));
    // Loading another level has to show the button again, not merely hide it on board levels.
    gm->LoadLevel(20);
    EXPECT_TRUE(Shown(ui->btnHint));
}

TEST_F(ScreensTest, GamePlayButtonsSendTheirEventsAndReplayReloads) {
    Build({{"Level", 4}, {"LevelMax", 4}});
    ui->BtnStart();
    // Drops the StartLevel_4 sent by BtnStart, so the one in the list below can only come from
    // Replay.
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnReplayGameClick"));
    ASSERT_TRUE(Click("BtnHintClick"));
    ASSERT_TRUE(Click("BtnSkipClick"));
    // The order counts: Replay sends its click before the reload sends StartLevel_4.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"BtnReplayGameClick_4", "StartLevel_4",
                                                      "BtnHintClick_4", "BtnSkipClick_4"}));
    EXPECT_EQ(gm->curLevel, 4) << "no video, no skip";
    // The buttons above have already played sound 5, so the count is compared with itself and not
    // with 0.
    int clicks = Plays(5);
    ASSERT_TRUE(Click("BtnNoAdsClick"));
    EXPECT_EQ(Plays(5), clicks) << "no-ads makes no sound";
}

TEST_F(ScreensTest, MainFromGamePlayReturnsToTheMenu) {
    Build({{"Level", 4}, {"LevelMax", 4}});
    ui->BtnStart();
    ASSERT_TRUE(Click("BtnMainClick"));
    EXPECT_TRUE(Shown(ui->panelMain));
    EXPECT_FALSE(Shown(ui->panelGamePlay));
}

}  // namespace
}  // namespace zx::test
