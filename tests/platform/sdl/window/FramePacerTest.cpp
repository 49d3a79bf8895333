// The window's pacing on a clock the test moves: what each frame sleeps, how the schedule recovers from a
// late frame, and the working time it reports without the sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/window/FramePacer.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMs = 1e-3;

class FramePacerTest : public ::testing::Test {
  protected:
    // A frame that works `seconds`, then holds.
    void Work(double seconds) {
        now_ += seconds;
        pacer_.Hold();
    }

    double now_ = 100;
    std::vector<double> sleeps_;
    sdl::FramePacer pacer_{kFrame, 0.1, [this] { return now_; },
                           [this](double seconds) {
                               sleeps_.push_back(seconds);
                               now_ += seconds;
                           }};
};

TEST_F(FramePacerTest, QuickFramesSleepTheRestOfTheirFrameAndOnlyTheirWorkIsBusy) {
    Work(0);
    for (int i = 0; i < 4; ++i) {
        Work(5 * kMs);
    }
    ASSERT_EQ(sleeps_.size(), 4u);
    for (double slept : sleeps_) {
        EXPECT_NEAR(slept, kFrame - 5 * kMs, 1e-9);
    }
    EXPECT_NEAR(pacer_.BusySeconds(), 20 * kMs, 1e-9);
    EXPECT_NEAR(pacer_.TakeLongestBusy(), 5 * kMs, 1e-9);
}

TEST_F(FramePacerTest, ALateFrameIsMadeUpByTheNextAndCountsInFullAsTheLongest) {
    Work(0);
    Work(25 * kMs);
    EXPECT_TRUE(sleeps_.empty());
    // The schedule holds: the next frame gets what is left of two frames, not a whole one.
    Work(2 * kMs);
    ASSERT_EQ(sleeps_.size(), 1u);
    EXPECT_NEAR(sleeps_[0], 2 * kFrame - 27 * kMs, 1e-9);
    EXPECT_NEAR(pacer_.BusySeconds(), 27 * kMs, 1e-9);
    EXPECT_NEAR(pacer_.TakeLongestBusy(), 25 * kMs, 1e-9);
    EXPECT_EQ(pacer_.TakeLongestBusy(), 0);
}

TEST_F(FramePacerTest, FallingFarBehindStartsTheScheduleAgainFromNow) {
    Work(0);
    Work(100 * kMs);
    Work(5 * kMs);
    ASSERT_EQ(sleeps_.size(), 1u);
    EXPECT_NEAR(sleeps_[0], kFrame - 5 * kMs, 1e-9);
}

TEST_F(FramePacerTest, TicksGiveTheTimeBetweenThemWithinTheLongestStep) {
    EXPECT_DOUBLE_EQ(pacer_.Tick(), kFrame);
    now_ += 0.02;
    EXPECT_NEAR(pacer_.Tick(), 0.02, 1e-9);
    now_ += 3;
    EXPECT_DOUBLE_EQ(pacer_.Tick(), 0.1);
}

}  // namespace
}  // namespace zx
