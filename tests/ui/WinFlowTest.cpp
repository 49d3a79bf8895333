// The win screen: what a win pays, how the counters move, and the buttons after it.
#include <algorithm>
#include <functional>

#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// One row of stored counters and what a win makes of them. Winning the highest unlocked level pays
// 30 and moves both counters, 7 and 7 to 8 and 8. Repeating an earlier one pays 2 and moves only
// the current level, 3 to 4 with 9 kept. Winning level 60 of 60 wraps the current level to 1 and
// leaves the maximum at 60.
struct WinCase {
    const char* name;
    int cur, max, limit;
    int rwdCoin;  // shown on the reward label
    int paid;     // added to the stored balance when the fade ends
    bool flying;  // the payment flies in as coins
    int curAfter, maxAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinPaymentTest : public ScreensTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinPaymentTest, PaysAndAdvancesOnlyWhenTheFadeEnds) {
    const WinCase& c = GetParam();
    Build({{"Level", c.cur}, {"LevelMax", c.max}, {"Coin", 100}}, c.limit);
    // Starts play from the menu first, because the win screen is expected to lie over an open
    // gameplay screen.
    ui->BtnStart();
    ui->ShowWin();
    Seconds(0.3);
    EXPECT_EQ(StoredCoins(), 100) << "nothing is paid while the background fades";
    EXPECT_EQ(gm->curLevel, c.cur);
    EXPECT_FALSE(Shown(ui->contentWin));
    EXPECT_TRUE(Shown(ui->panelWin));
    EXPECT_TRUE(Shown(ui->panelGamePlay)) << "the win screen lies over the gameplay screen";

    // 18 frames have run and 15 more follow. At 33 frames the fade is over, yet no coin has
    // landed, so the stored balance and the shown one can be told apart.
    Seconds(0.25);
    EXPECT_TRUE(Shown(ui->contentWin));
    EXPECT_EQ(StoredCoins(), 100 + c.paid);
    EXPECT_EQ(ui->txtCoinRewardWin->text, std::to_string(c.rwdCoin));
    EXPECT_EQ(gm->lvBefore, c.cur);
    EXPECT_EQ(gm->curLevel, c.curAfter);
    EXPECT_EQ(gm->maxLevel, c.maxAfter);
    EXPECT_EQ(Prefs::GetInt("Level"), c.curAfter);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), c.maxAfter);
    if (c.flying) {
        EXPECT_EQ(ui->txtCoinWin->text, "100") << "the shown balance waits for the coins";
        EXPECT_EQ(ui->CoinsInFlight(), c.paid) << "the first coin has only just left";
    } else {
        EXPECT_EQ(ui->txtCoinWin->text, std::to_string(100 + c.paid));
        EXPECT_EQ(ui->txtCoinMain->text, ui->txtCoinWin->text);
        EXPECT_EQ(ui->txtCoinLose->text, ui->txtCoinWin->text);
    }
    // Long enough for the coins to land. Whichever way the payment was shown, the three labels
    // must then agree with the store.
    Seconds(1.5);
    for (const Ref<Text>& label : {ui->txtCoinMain, ui->txtCoinWin, ui->txtCoinLose}) {
        EXPECT_EQ(label->text, std::to_string(100 + c.paid)) << label->gameObject->name;
    }
    EXPECT_EQ(ui->CoinsInFlight(), 0);
}

// The case name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, WinPaymentTest,
                         ::testing::Values(WinCase{"FirstWinOf7Of60", 7, 7, 60, 30, 30, true, 8, 8},
                                           WinCase{"ReplayedLevel3WithMax9", 3, 9, 60, 2, 2, false, 4, 9},
                                           WinCase{"LastLevel", 60, 60, 60, 30, 30, true, 1, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both counters are cut to 60, so this counts as winning the highest unlocked level: it pays 30,
// wraps the current level to 1 and keeps the maximum at 60.
TEST_F(ScreensTest, StoredCountersPastTheLastLevelPlayTheLastLevelAndWrapToTheFirst) {
    Build({{"Level", 61}, {"LevelMax", 124}, {"Coin", 100}}, 60);
    EXPECT_EQ(ui->txtLevelMain->text, "LEVEL 60/60");
    Win();
    EXPECT_EQ(gm->lvBefore, 60);
    EXPECT_EQ(gm->curLevel, 1);
    EXPECT_EQ(gm->maxLevel, 60);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 60);
    EXPECT_EQ(ui->txtCoinRewardWin->text, "30");
}

// The remaining relation between the counters: equal pays 30, below pays 2, and above pays 0 and
// leaves both counters alone.
TEST_F(ScreensTest, AWinWithTheLevelAboveTheUnlockedOnePaysNothingAndMovesNothing) {
    Build({{"Level", 4}, {"LevelMax", 4}, {"Coin", 10}});
    // Stored counters are clamped when read, so only the game itself can get here.
    gm->curLevel = 5;
    Win();
    EXPECT_EQ(StoredCoins(), 10);
    EXPECT_EQ(gm->curLevel, 5);
    EXPECT_EQ(gm->maxLevel, 4);
    EXPECT_EQ(ui->txtCoinRewardWin->text, "0");
}

TEST_F(ScreensTest, WinEventsCarryTheWonLevelThenTheAdvancedOne) {
    Build({{"Level", 7}, {"LevelMax", 7}});
    ui->BtnStart();
    Win();
    EXPECT_TRUE(Logged("WinLevel_7"));
    // The win has already moved the level from 7 to 8, so the buttons pressed after it report 8.
    ui->BtnX2Win();
    ui->BtnReplayWin();
    EXPECT_TRUE(Logged("BtnX2Win_8"));
    EXPECT_TRUE(Logged("BtnReplayWin_8"));
    // Replay went back to level 7 with 8 unlocked, so this win is a repeat and moves the level to
    // 8 again, not to 9.
    Win();
    ui->BtnNextWin();
    EXPECT_TRUE(Logged("BtnNextWin_8"));
}

// The win, lose and panel backdrops fade in from nothing, not from black: at every frame of the fade the
// backdrop keeps its own colour and only its cover grows.
TEST_F(ScreensTest, BackdropsFadeInWithoutPassingThroughDarkness) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    struct Case {
        const char* name;
        std::function<void()> open;
        Ref<Image> backdrop;
    } cases[] = {
        {"win", [this] { ui->ShowWin(); }, ui->bgWin},
        {"lose", [this] { ui->ShowLose(); }, ui->bgLose},
        {"settings", [this] { ui->ShowSetting(); }, ui->bgSetting},
    };
    // The screens are opened one after another without closing the earlier ones; each case watches
    // only its own backdrop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        float darkest = 1;
        for (int frame = 0; frame < 30; ++frame) {
            // Sampled before each step, so the colour at the very start of the fade counts too. A
            // fade from transparent black would pull this minimum below 1.
            darkest = std::min({darkest, c.backdrop->color.r, c.backdrop->color.g, c.backdrop->color.b});
            Frames(1);
        }
        EXPECT_FLOAT_EQ(darkest, 1);
        EXPECT_FLOAT_EQ(c.backdrop->color.a, 1);
    }
}

// No frame runs between the win and the checks, so both effects must happen inside ShowWin itself.
TEST_F(ScreensTest, WinSilencesTheMusicAndPlaysTheJingle) {
    Build({{"Level", 2}, {"LevelMax", 2}});
    ui->BtnStart();
    ui->ShowWin();
    EXPECT_EQ(Plays(3), 1);
    EXPECT_EQ(sound->backgound->volume, 0);
}

TEST_F(ScreensTest, ReplayAfterAFirstWinPlaysTheWonLevelAndKeepsItUnlocked) {
    Build({{"Level", 7}, {"LevelMax", 7}});
    ui->BtnStart();
    Win();
    // Level 7 was also started by BtnStart, so the history is emptied to make sure the event found
    // below comes from the replay.
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnReplayWin"));
    EXPECT_FALSE(Shown(ui->panelWin));
    EXPECT_EQ(gm->curLevel, 7);
    EXPECT_EQ(gm->maxLevel, 8);
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
    EXPECT_TRUE(Logged("StartLevel_7"));
}

TEST_F(ScreensTest, NextAndReplayAfterTheLastLevel) {
    Build({{"Level", 60}, {"LevelMax", 60}});
    ui->BtnStart();
    Win();
    Analytics::ClearHistory();
    ASSERT_TRUE(Click("BtnNextWin"));
    EXPECT_TRUE(Logged("StartLevel_1"));
    EXPECT_FALSE(Shown(ui->panelWin));

    Analytics::ClearHistory();
    // Next has moved the game to level 1, so the last level is set by hand for a second win.
    gm->curLevel = 60;
    Win();
    // The win has wrapped the level to 1, so stepping back by one would give 0. Replay has to
    // return to the level that was won.
    ASSERT_TRUE(Click("BtnReplayWin"));
    EXPECT_EQ(gm->curLevel, 60) << "the last level plays again";
    EXPECT_TRUE(Logged("StartLevel_60"));
}

TEST_F(ScreensTest, MainFromTheWinScreenShowsTheAdvancedLevel) {
    Build({{"Level", 4}, {"LevelMax", 4}, {"Coin", 50}});
    ui->BtnStart();
    Win();
    ASSERT_TRUE(Click("BtnMainWin"));
    EXPECT_TRUE(Shown(ui->panelMain));
    EXPECT_FALSE(Shown(ui->panelWin));
    EXPECT_FALSE(Shown(ui->panelGamePlay));
    EXPECT_EQ(ui->txtLevelMain->text, "LEVEL 5/60");
    EXPECT_EQ(sound->CurrentMusic(), 0);
}

// 50 stored plus 30 won makes 80. The menu label starts lower because coins are still in the air,
// and adding them on top of the full balance would overshoot.
TEST_F(ScreensTest, LeavingWhileCoinsFlyCountsUpToTheStoredBalanceNotBeyond) {
    Build({{"Level", 4}, {"LevelMax", 4}, {"Coin", 50}});
    ui->BtnStart();
    Win();
    ASSERT_TRUE(Click("BtnMainWin"));
    EXPECT_LT(std::stoi(ui->txtCoinMain->text), 80);
    Seconds(2);
    EXPECT_EQ(ui->txtCoinMain->text, "80");
}

TEST_F(ScreensTest, TheWinButtonsWaitForTheFade) {
    Build({{"Level", 3}, {"LevelMax", 3}});
    ui->BtnStart();
    ui->ShowWin();
    // A Click that finds no button steps no frames, so the fade still has its whole time to run
    // below.
    EXPECT_FALSE(Click("BtnNextWin"));
    Seconds(0.6);
    EXPECT_TRUE(Click("BtnNextWin"));
}

}  // namespace
}  // namespace zx::test
