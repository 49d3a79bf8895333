// How often the window runs frames and whether it draws them, from the window system's focus and
// visibility events.
#include <gtest/gtest.h>

#include "engine/canvas/Input.h"
#include "engine/scene/Application.h"
#include "platform/sdl/window/FramePolicy.h"
#include "platform/sdl/window/Window.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using sdl::FramePlan;
using sdl::WindowActivity;

constexpr double kDisplay = 1.0 / 60.0;
// Dividing 1.0 keeps this a fraction of a second even if the rate is a whole number.
constexpr double kBackground = 1.0 / sdl::kBackgroundFramesPerSecond;

// The activity is written as focus first, visibility second, and the plan as the frame's length in
// seconds, then whether to draw. The name becomes part of the test's name, so it has to be unique
// and made of letters and digits.
struct PlanCase {
    const char* name;
    WindowActivity activity;
    double display;
    FramePlan expected;
};

class FramePolicyTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FramePolicyTest, PlansTheFrame) {
    const PlanCase& c = GetParam();
    FramePlan plan = sdl::PlanFrame(c.activity, c.display);
    EXPECT_DOUBLE_EQ(plan.seconds, c.expected.seconds);
    EXPECT_EQ(plan.draw, c.expected.draw);
}

// Visibility decides drawing, while losing either focus or visibility slows the frames. The last
// case shows that slowing down means taking the longer frame: a display with 0.25 s frames keeps
// 0.25 and is not sped up to the background rate.
INSTANTIATE_TEST_SUITE_P(
    Windows, FramePolicyTest,
    ::testing::Values(
        PlanCase{"InFrontItDrawsAtTheDisplaysRate", {true, true}, kDisplay, {kDisplay, true}},
        PlanCase{"BehindAnotherWindowItDrawsSlowly", {false, true}, kDisplay, {kBackground, true}},
        PlanCase{"MinimisedItRunsSlowlyWithoutDrawing", {true, false}, kDisplay, {kBackground, false}},
        PlanCase{"MinimisedAndUnfocusedItRunsSlowlyWithoutDrawing",
                 {false, false},
                 kDisplay,
                 {kBackground, false}},
        PlanCase{"ADisplaySlowerThanTheBackgroundRateKeepsItsOwn", {false, true}, 0.25, {0.25, true}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

class WindowActivityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.Open(540, 960, "test", error)) << error;
    }
    // The focus is static state that outlives the window. A test that stops between losing and
    // regaining it would otherwise leave later tests unfocused.
    void TearDown() override { Application::SetFocus(true); }

    // The push copies the event into SDL's queue, so a local one will do. Pumping has to come
    // before applying the focus, because the pump is what queues the change.
    void Send(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
        window.PumpEvents(input);
        // The game hears of a focus change with the next frame's input.
        Application::ApplyQueuedFocus();
    }
    // Uses the fixed 60 Hz frame, so the result does not depend on the monitor of the machine
    // running the test.
    FramePlan Plan() const { return sdl::PlanFrame(window.Activity(), kDisplay); }

    sdl::Window window;
    Input input;
};

TEST_F(WindowActivityTest, ANewWindowDrawsAtTheDisplaysRate) {
    EXPECT_DOUBLE_EQ(Plan().seconds, kDisplay);
    EXPECT_TRUE(Plan().draw);
}

TEST_F(WindowActivityTest, MinimisedItStopsDrawingUntilRestored) {
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(Plan().draw);
    EXPECT_DOUBLE_EQ(Plan().seconds, kBackground);
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(Plan().draw);
    EXPECT_DOUBLE_EQ(Plan().seconds, kDisplay);
    // Being allowed to draw is not enough after a restore: the window also reports that its old
    // picture has to be drawn again.
    EXPECT_TRUE(window.TakeExposed()) << "what was on screen is drawn again";
}

TEST_F(WindowActivityTest, LosingTheFocusSlowsItUntilTheFocusComesBack) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_DOUBLE_EQ(Plan().seconds, kBackground);
    EXPECT_TRUE(Plan().draw);
    EXPECT_FALSE(Application::isFocused);
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_DOUBLE_EQ(Plan().seconds, kDisplay);
    EXPECT_TRUE(Application::isFocused);
}

TEST_F(WindowActivityTest, AHiddenWindowShownAgainDraws) {
    Send(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_FALSE(Plan().draw);
    Send(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(Plan().draw);
}

}  // namespace
}  // namespace zx
