// Coins: the balance operations and the flying-coin reward on its circular arcs.
#include <cmath>

#include "engine/scene/Time.h"
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// Checks the balance operations first and then the coroutines that fly coins to a label. The
// stored balance and the labels are separate: SetCoinPref changes the store alone, SetTxtCoin
// copies the store to the labels, and SetCoin does both. A flight raises only the labels, one
// landing at a time, so the flight tests that check a balance pay the store first and expect the
// labels to catch up with it. A coroutine runs to its first wait inside StartCoroutine; after that
// Frames and Seconds drive it.
TEST_F(ScreensTest, CoinOperationsTouchTheStoreAndTheLabelsAsNamed) {
    Build({{"Coin", 40}});
    // Adding 0 leaves the store at 40 but still refreshes the labels.
    ui->SetCoin(0);
    EXPECT_EQ(StoredCoins(), 40);
    EXPECT_EQ(ui->txtCoinLose->text, "40");
    ui->SetCoinPref(5);
    // The store is now 5 ahead of the labels, the gap that a flight or SetTxtCoin closes.
    EXPECT_EQ(StoredCoins(), 45);
    EXPECT_EQ(ui->txtCoinMain->text, "40");
    // The labels follow the store, whatever a label happened to say before.
    ui->txtCoinMain->text = "999";
    ui->SetTxtCoin();
    EXPECT_EQ(StoredCoins(), 45);
    for (const Ref<Text>& label : {ui->txtCoinMain, ui->txtCoinWin, ui->txtCoinLose}) {
        EXPECT_EQ(label->text, "45");
    }
    ui->SetCoin(2);
    EXPECT_EQ(StoredCoins(), 47);
    EXPECT_EQ(ui->txtCoinWin->text, "47");
}

TEST_F(ScreensTest, TenCoinsOfThreeCountUpOneLandingAtATimeAndCallBackOnceAtTheEnd) {
    Build({{"Coin", 100}});
    // The full 10 x 3 is stored before the first coin leaves; the labels stay at 100 until coins
    // land.
    ui->SetCoinPref(30);
    int calls = 0;
    double calledAt = -1;
    double startedAt = Time::time;
    ui->StartCoroutine(
        ui->RewardCoinAll(ui->txtCoinRewardWin->gameObject, ui->txtCoinWin->gameObject, 10, 3, [&] {
            ++calls;
            calledAt = Time::time;
        }));
    std::vector<std::string> seen{ui->txtCoinMain->text};
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        // Records a text only when it changes. Two landings shown in one frame would skip a value,
        // such as 103 to 109, and fail the comparison below.
        if (ui->txtCoinMain->text != seen.back()) {
            seen.push_back(ui->txtCoinMain->text);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "103", "106", "109", "112", "115", "118", "121", "124",
                                              "127", "130"}));
    EXPECT_EQ(calls, 1);
    // The callback belongs to the last landing, not to the launch of the last coin.
    EXPECT_NEAR(calledAt - startedAt, 1.4, 0.05);
    EXPECT_EQ(ui->txtCoinWin->text, "130");
    EXPECT_EQ(StoredCoins(), 130);
}

TEST_F(ScreensTest, EachCoinIsACopyOfTheTemplateRemovedWhenItLands) {
    Build();
    auto coins = [&] {
        int n = 0;
        for (const auto& child : ui->gameObject->Children()) {
            // A coin that has landed may still be listed as a child until its destruction is
            // carried out, so coins being destroyed are left out.
            n += child->name == "effCoin" && !child->IsDestroying();
        }
        return n;
    };
    ui->SetCoinPref(4);
    ui->StartCoroutine(
        ui->RewardCoinAll(ui->txtCoinRewardWin->gameObject, ui->txtCoinWin->gameObject, 4, 1, nullptr));
    // The first coin exists before any frame has run.
    EXPECT_EQ(coins(), 1);
    Seconds(0.35);
    // By now all four coins are out and none has landed.
    EXPECT_EQ(coins(), 4);
    Seconds(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(ui->txtCoinMain->text, "4");
}

// The callback is tied to a landing, so with a count of 0 it never comes. A caller must not wait
// on it for a reward that can be zero.
TEST_F(ScreensTest, NoCoinsMeansNoCallback) {
    Build();
    bool called = false;
    ui->StartCoroutine(ui->RewardCoinAll(ui->txtCoinRewardWin->gameObject, ui->txtCoinWin->gameObject, 0, 3,
                                         [&] { called = true; }));
    Seconds(1);
    EXPECT_FALSE(called);
}

// One flight and the circle it must follow. For a distance d and radius r, the centre lies
// sqrt(r*r - d*d/4) from the midpoint: with 6 and 5 that is sqrt(25 - 9) = 4. A negative radius
// puts the centre on the other side and turns the flight the other way. If d is more than 2r no
// such circle exists, so the radius must grow to d/2.
struct ArcCase {
    const char* name;
    Vector2 start, end;
    float radius;
    Vector2 centre;
    float circle;  // radius of the circle flown
    float sweep;   // total signed turn, radians; 0 for a half circle either way round
};

class CoinArcTest : public ScreensTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CoinArcTest, FliesOnTheCircleFromStartToEnd) {
    const ArcCase& c = GetParam();
    Build();
    GameObject* mover = NewObject("Mover", ui->gameObject);
    bool landed = false;
    ui->SetCoinPref(1);
    ui->StartCoroutine(ui->FollowArcCoin(mover, c.start, c.end, c.radius, 0.5f, 1, [&] { landed = true; }));
    // Read before any frame runs: the coroutine has to place the coin at its start at once, or it
    // would be drawn elsewhere first.
    Vector2 first = mover->transform.localPosition.XY();
    EXPECT_NEAR(first.x, c.start.x, 1e-4);
    EXPECT_NEAR(first.y, c.start.y, 1e-4);
    // The turn is summed frame by frame, so a half circle's direction is read from the path itself.
    float previous = std::atan2(c.start.y - c.centre.y, c.start.x - c.centre.x);
    float turned = 0;
    while (true) {
        Frames(1);
        // Landing destroys the coin, so this is tested before its position is read. The turn made
        // in the last frame is therefore not summed, which the 4% tolerance below allows for.
        if (landed) {
            break;
        }
        Vector2 at = mover->transform.localPosition.XY();
        EXPECT_NEAR(Vector2::Distance(at, c.centre), c.circle, 1e-3);
        float a = std::atan2(at.y - c.centre.y, at.x - c.centre.x);
        // Folds the step into -pi to pi, so crossing the seam of atan2 does not count as a full
        // turn: from 3.1 to -3.1 the raw difference is -6.2, the real step about 0.083.
        // TwelveApart starts right on that seam, at pi.
        turned += std::remainder(a - previous, 6.2831853f);
        previous = a;
        // Without this limit a flight that never lands would loop forever.
        ASSERT_LT(Time::time, 1) << "the flight never ended";
    }
    if (c.sweep == 0) {
        EXPECT_NEAR(std::abs(turned), 3.1415927f, 0.04f * 3.1415927f) << "a half circle, either way round";
    } else {
        EXPECT_NEAR(turned, c.sweep, std::abs(c.sweep) * 0.04f)
            << "nearly all the turn before the last frame";
    }
    EXPECT_EQ(ui->txtCoinMain->text, "1");
}

// 12 apart with radius 5: the radius grows to 6, a half circle about the midpoint.
// 6 apart with radius 5: centre 4 off the midpoint on the clockwise side, a turn of 2 asin(3/5).
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinArcTest,
    ::testing::Values(ArcCase{"TwelveApart", {0, 0}, {12, 0}, 5, {6, 0}, 6, 0},
                      ArcCase{"SixApart", {0, 0}, {6, 0}, 5, {3, -4}, 5, -1.2870022f},
                      ArcCase{"SixApartNegativeRadius", {0, 0}, {6, 0}, -5, {3, 4}, 5, 1.2870022f}),
    [](const auto& info) { return std::string(info.param.name); });

// With no distance there is no arc to fly and no direction to take. The coin must still pay its
// label, call back once and be removed, all before the first frame; its position can be read here
// because the object is only marked for destruction.
TEST_F(ScreensTest, AFlightThatStartsWhereItEndsLandsAtOnce) {
    Build();
    GameObject* mover = NewObject("Mover", ui->gameObject);
    int landed = 0;
    ui->SetCoinPref(7);
    ui->StartCoroutine(ui->FollowArcCoin(mover, {5, 5}, {5, 5}, 5, 0.5f, 7, [&] { ++landed; }));
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(ui->txtCoinMain->text, "7");
    EXPECT_TRUE(mover->IsDestroying());
    EXPECT_EQ(mover->transform.localPosition, Vector3(5, 5, 0));
}

}  // namespace
}  // namespace zx::test
