// Coins at the 32-bit limits: payments onto a nearly full balance stop at the top instead of wrapping.
#include <limits>

#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// Puts the stored balance at or near the ends of the int range and checks that payments stop
// there. The first test pays through a real win, where the labels may climb over many frames, so
// it watches them on the way as well as at the end. The second calls the balance operations
// directly, at both ends. Store and labels must agree once everything has settled.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct LimitWinCase {
    const char* name;
    int cur, max;
    int coins;  // stored before the win, less than the win pays short of the top
};

void PrintTo(const LimitWinCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinLimitWinTest : public ScreensTest, public ::testing::WithParamInterface<LimitWinCase> {};

TEST_P(CoinLimitWinTest, AWinOntoANearlyFullBalanceEndsAtTheTop) {
    const LimitWinCase& c = GetParam();
    Build({{"Level", c.cur}, {"LevelMax", c.max}, {"Coin", c.coins}});
    ui->BtnStart();
    Win();
    EXPECT_EQ(StoredCoins(), kIntMax);
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        // A sum that wrapped would be negative. The margin of 40 leaves room for labels that lag
        // behind by the 30 coins of a first win; the text is read as long long so that a value
        // outside int can still be compared.
        ASSERT_GE(std::stoll(ui->txtCoinWin->text), kIntMax - 40LL) << "the shown balance wrapped round";
    }
    EXPECT_EQ(StoredCoins(), kIntMax);
    for (const Ref<Text>& label : {ui->txtCoinMain, ui->txtCoinWin, ui->txtCoinLose}) {
        EXPECT_EQ(label->text, std::to_string(kIntMax)) << label->gameObject->name;
    }
    EXPECT_EQ(ui->CoinsInFlight(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinLimitWinTest,
                         ::testing::Values(LimitWinCase{"FirstWinFlyingCoins", 7, 7, kIntMax - 10},
                                           LimitWinCase{"ReplayPaidAtOnce", 3, 9, kIntMax - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, CoinOperationsStopAtBothLimits) {
    Build({{"Coin", kIntMax}});
    ui->SetCoin(5);
    EXPECT_EQ(StoredCoins(), kIntMax);
    EXPECT_EQ(ui->txtCoinMain->text, std::to_string(kIntMax));
    // The largest payment an int can hold: a plain int sum of the two would overflow.
    ui->SetCoinPref(kIntMax);
    EXPECT_EQ(StoredCoins(), kIntMax);
    ui->SetTxtCoin();
    EXPECT_EQ(ui->txtCoinLose->text, std::to_string(kIntMax));

    // Written straight to the store, so the labels still show the top until SetCoin(-1) refreshes
    // them.
    Prefs::SetInt("Coin", kIntMin);
    ui->SetCoinPref(-1);
    EXPECT_EQ(StoredCoins(), kIntMin);
    ui->SetCoin(-1);
    EXPECT_EQ(StoredCoins(), kIntMin);
    EXPECT_EQ(ui->txtCoinWin->text, std::to_string(kIntMin));
}

}  // namespace
}  // namespace zx::test
