// The buttons that go through ads: X2, Skip and Next with rewarded videos and interstitials answered.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

class AdsFlowTest : public ScreensTest {
  protected:
    // Ads are switched on here, before any test calls Build.
    void SetUp() override {
        ScreensTest::SetUp();
        UseAds();
    }
    // Plays from the menu to a win, waits for the win screen, then fills both kinds of ad. Call
    // Build first. A failed ASSERT in here leaves only this helper, not the test that called it.
    void WinShown() {
        ui->BtnStart();
        Win();
        Seconds(1.5);
        FillRewarded();
        FillInterstitial();
        ASSERT_TRUE(API::Ins->IsRewardVideoAvailable());
    }
};

struct X2Case {
    const char* name;
    int cur, max;
    // Includes the 10 coins the test starts with: a win on the newest level pays 30 and gives 40,
    // a replayed one pays 2 and gives 12.
    int stored;  // after the win's own payment
    // Twice what the win paid, added on top of it: 30 + 60 makes the card read 90, and 2 + 4 makes
    // it read 6.
    int bonus;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const X2Case& c, std::ostream* os) {
    *os << c.name;
}

class X2Test : public AdsFlowTest, public ::testing::WithParamInterface<X2Case> {};

TEST_P(X2Test, PaysDoubleOnceAfterARewardedVideo) {
    const X2Case& c = GetParam();
    Build({{"Level", c.cur}, {"LevelMax", c.max}, {"Coin", 10}});
    WinShown();
    ASSERT_EQ(StoredCoins(), c.stored);
    ASSERT_TRUE(Click("BtnX2Win"));
    EXPECT_EQ(primary->rewarded->shows, 1);
    EXPECT_EQ(StoredCoins(), c.stored) << "nothing before the reward";
    // Read before the video ends, because the reward rewrites this text. It must be a bare number
    // for stoi.
    std::string paidByWin = ui->txtCoinRewardWin->text;
    FinishVideo(true);
    EXPECT_EQ(StoredCoins(), c.stored + c.bonus);
    EXPECT_EQ(ui->txtCoinRewardWin->text, std::to_string(std::stoi(paidByWin) + c.bonus))
        << "the card reads what this win paid in all";
    EXPECT_FALSE(Shown(ui->btnX2)) << "offered once per win";
    EXPECT_FALSE(ui->IsX2Offered());
    EXPECT_TRUE(Shown(ui->panelWin)) << "the screen stays open";
    // The store is paid at once while the counter on screen catches up later, so the two differ
    // until the coins have landed.
    EXPECT_NE(ui->txtCoinWin->text, std::to_string(c.stored + c.bonus)) << "the coins are still flying";
    Seconds(1.6);
    EXPECT_EQ(ui->txtCoinWin->text, std::to_string(c.stored + c.bonus));
    EXPECT_EQ(ui->txtCoinMain->text, ui->txtCoinWin->text);

    ASSERT_TRUE(Click("BtnNextWin"));
    // Next is held back until the interstitial closes, so the following level would not begin
    // without this.
    primary->LastInterstitial()->Close();
    Frames(2);
    // The second case is at level 3 of 9, so the level is moved up to the newest one for the next
    // win.
    gm->curLevel = gm->maxLevel;
    Win();
    EXPECT_TRUE(Shown(ui->btnX2)) << "a new win offers it again";
}

// The name function turns each case into a readable test suffix such as AfterThirty. GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cases, X2Test,
                         ::testing::Values(X2Case{"AfterThirty", 7, 7, 40, 60},
                                           X2Case{"AfterTwo", 3, 9, 12, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFlowTest, X2WithoutTheRewardPaysNothingAndStaysOffered) {
    Build({{"Level", 7}, {"LevelMax", 7}});
    WinShown();
    ASSERT_TRUE(Click("BtnX2Win"));
    FinishVideo(false);
    Seconds(2);
    // No coins were stored at the start, so these 30 are the win's own payment and nothing more.
    EXPECT_EQ(StoredCoins(), 30);
    EXPECT_TRUE(Shown(ui->btnX2));
}

TEST_F(AdsFlowTest, NextWaitsForTheInterstitialToClose) {
    Build({{"Level", 7}, {"LevelMax", 7}});
    WinShown();
    // Clears the events of the start and the win, so that a StartLevel_8 found later can come only
    // from Next.
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnNextWin"));
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_TRUE(Shown(ui->panelWin));
    EXPECT_FALSE(Logged("StartLevel_8"));
    primary->LastInterstitial()->Close();
    Frames(2);
    EXPECT_FALSE(Shown(ui->panelWin));
    EXPECT_TRUE(Logged("StartLevel_8"));
}

TEST_F(AdsFlowTest, SkipOnTheLoseScreenAdvancesAfterTheReward) {
    Build({{"Level", 4}, {"LevelMax", 4}});
    ui->BtnStart();
    ui->ShowLose();
    Seconds(0.6);
    FillRewarded();
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnSkipLose"));
    EXPECT_TRUE(Shown(ui->panelLose));
    FinishVideo(true);
    EXPECT_FALSE(Shown(ui->panelLose));
    // Level 4 was also the newest one, so the skip moves both the level to play and the highest
    // level reached, and the latter is stored as well.
    EXPECT_EQ(gm->curLevel, 5);
    EXPECT_EQ(gm->maxLevel, 5);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 5);
    EXPECT_TRUE(Logged("StartLevel_5"));
    EXPECT_EQ(StoredCoins(), 0) << "a skip pays nothing";
}

// Level 2 lies below the highest level, 6, so skipping it leads to 3 and must not pull the highest
// level down or push it up.
TEST_F(AdsFlowTest, SkipOnAReplayedLevelMovesOnlyTheLevelToPlay) {
    Build({{"Level", 2}, {"LevelMax", 6}});
    ui->BtnStart();
    FillRewarded();
    ASSERT_TRUE(Click("BtnSkipClick"));
    FinishVideo(true);
    EXPECT_EQ(gm->curLevel, 3);
    EXPECT_EQ(gm->maxLevel, 6);
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    EXPECT_TRUE(Shown(ui->panelGamePlay));
}

TEST_F(AdsFlowTest, AClosedVideoSkipsNothing) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    FillRewarded();
    ASSERT_TRUE(Click("BtnSkipClick"));
    // False ends the video without its reward, so the level must stay where it was.
    FinishVideo(false);
    EXPECT_EQ(gm->curLevel, 2);
}

}  // namespace
}  // namespace zx::test
