// The lose screen: a life taken on every loss, the counters untouched, and its buttons.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// Calls ShowLose on a started level and checks that the life is taken and its labels updated at
// once, while the content of the screen appears only after a short delay. The tests that use a
// button of the lose screen therefore wait 0.6 seconds before clicking it. A loss leaves the
// current and highest level alone, and so do Replay, Main and a Skip without a video.
struct LoseCase {
    const char* name;
    int livesBefore;
    int livesAfter;
};

class LoseLivesTest : public ScreensTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LoseLivesTest, EveryLossTakesALifeAndStillShowsTheLoseScreen) {
    Build({{"Level", 6}, {"LevelMax", 9}, {"TotalEnergy", GetParam().livesBefore}});
    ui->BtnStart();
    ui->ShowLose();
    EXPECT_EQ(gm->totalEnergy, GetParam().livesAfter);
    EXPECT_EQ(gm->textEnergyLose->text, std::to_string(GetParam().livesAfter));
    EXPECT_EQ(gm->textEnergy->text, std::to_string(GetParam().livesAfter));
    EXPECT_TRUE(Shown(ui->panelLose));
    // The panel opens at once but its content is still hidden, and has appeared by 0.6 seconds.
    EXPECT_FALSE(Shown(ui->contentLose));
    Seconds(0.6);
    EXPECT_TRUE(Shown(ui->contentLose));
    // Level 6 is below the highest, 9, so a mix-up of the two numbers would show.
    EXPECT_EQ(gm->curLevel, 6);
    EXPECT_EQ(gm->maxLevel, 9);
    EXPECT_TRUE(Logged("LoseLevel_6"));
    EXPECT_EQ(Plays(4), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoseLivesTest,
                         ::testing::Values(LoseCase{"ThreeLivesLeaveTwo", 3, 2},
                                           LoseCase{"NoLivesStayAtNone", 0, 0},
                                           LoseCase{"FullLivesLeaveFour", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, ALossFromFullLivesStartsTheTimerAndKeepsTheMusic) {
    // No lives are stored, so the game starts with the full 5; the 4 at the end is one fewer.
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    sound->PlayMusic(1, 1, true);
    ui->ShowLose();
    Frames(2);
    // Two frames after the loss both timers still read the full ten minutes.
    EXPECT_EQ(gm->textTimerLose->text, "0:10:00");
    EXPECT_EQ(gm->textTimerGp->text, "0:10:00");
    // The music keeps the volume it was started with; a loss does not turn it down.
    EXPECT_EQ(sound->backgound->volume, 1);
    Seconds(0.6);
    // The lives sit in the same pill as on the win screen, in the lose screen's content.
    GameObject* pill = gm->textEnergyLose->gameObject->Parent();
    EXPECT_EQ(pill->name, "LivesLose");
    EXPECT_TRUE(pill->ActiveInHierarchy());
    EXPECT_EQ(gm->textEnergyLose->text, "4");
}

TEST_F(ScreensTest, ReplayAfterALossLoadsTheSameLevel) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    ui->ShowLose();
    Seconds(0.6);
    // BtnStart has already sent StartLevel_2, so without this the check below would pass even if
    // Replay loaded nothing.
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnReplayLose"));
    EXPECT_FALSE(Shown(ui->panelLose));
    EXPECT_TRUE(Shown(ui->panelGamePlay));
    EXPECT_TRUE(Logged("BtnReplayLose_2"));
    EXPECT_TRUE(Logged("StartLevel_2"));
    // Clearing the event history does not reset the sound counts, so the click of Play is still
    // included.
    EXPECT_EQ(Plays(5), 2) << "Play and Replay click";
}

TEST_F(ScreensTest, MainAfterALossLeavesTheCounters) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    ui->ShowLose();
    Seconds(0.6);
    ASSERT_TRUE(Click("BtnMainLose"));
    EXPECT_TRUE(Shown(ui->panelMain));
    EXPECT_FALSE(Shown(ui->panelLose));
    EXPECT_FALSE(Shown(ui->panelGamePlay));
    // The menu names the same level after the loss.
    EXPECT_EQ(ui->txtLevelMain->text, "LEVEL 2/60");
}

TEST_F(ScreensTest, SkipWithoutAVideoChangesNothing) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    ui->ShowLose();
    Seconds(0.6);
    // The button still takes the click and logs it with no video to show; only the skip itself
    // does not happen.
    ASSERT_TRUE(Click("BtnSkipLose"));
    EXPECT_TRUE(Shown(ui->panelLose));
    EXPECT_EQ(gm->curLevel, 2);
    EXPECT_TRUE(Logged("BtnSkipLose_2"));
}

}  // namespace
}  // namespace zx::test
