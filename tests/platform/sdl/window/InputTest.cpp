// The window's geometry and input: the letterboxed viewport, mouse and touch as one pointer, focus and close.
#include <gtest/gtest.h>

#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Application.h"
#include "platform/sdl/window/PointerMapper.h"
#include "platform/sdl/window/Window.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

struct Fit {
    const char* name;
    int width, height;
    SDL_Rect expected;
};

class FitPortraitTest : public ::testing::TestWithParam<Fit> {};

// The expected rectangle is the largest 9:16 one that fits, with the space left over split evenly
// between the two sides.
TEST_P(FitPortraitTest, CentresTheLargest9By16Rectangle) {
    const Fit& c = GetParam();
    SDL_Rect r = sdl::FitPortrait(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
}

// For 1280 x 1024 the height limits: 1024 * 9 / 16 = 576 wide, and (1280 - 576) / 2 = 352 on the
// left. For 1000 x 1000 the width 562.5 is cut to 562, leaving 219. For 1080 x 3000 the width
// limits: 1080 * 16 / 9 = 1920 high, with 540 above. A window of no size still gives 1 x 1, so the
// viewport has no zero side.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitPortraitTest,
    ::testing::Values(Fit{"ExactPortraitFillsTheWindow", 540, 960, {0, 0, 540, 960}},
                      Fit{"LandscapeHasBarsLeftAndRight", 1280, 1024, {352, 0, 576, 1024}},
                      Fit{"SquareHasBarsLeftAndRight", 1000, 1000, {219, 0, 562, 1000}},
                      Fit{"TallHasBarsAboveAndBelow", 1080, 3000, {0, 540, 1080, 1920}},
                      Fit{"EmptyWindowKeepsOnePixel", 0, 0, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The default device 0 stands for a real mouse; passing SDL_TOUCH_MOUSEID makes the event one that
// SDL derived from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The motion's button state stays zero, so a mapper that reports such a move as a drag must
// remember the press from the earlier button event.
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as shares of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

using Kind = PointerAction::Kind;

class PointerMapperTest : public ::testing::Test {
  protected:
    // A 90 x 160 viewport with a 10-pixel bar on each side: a 110 x 160 window.
    void SetUp() override { mapper.SetLayout({10, 0, 90, 160}, 1); }

    // Returns the actions of this call alone, but the mapper keeps its held pointer between calls,
    // so a test can press in one call and go on in another.
    std::vector<PointerAction> Feed(std::initializer_list<SDL_Event> events) {
        std::vector<PointerAction> out;
        for (const SDL_Event& e : events) {
            mapper.Map(e, out);
        }
        return out;
    }

    sdl::PointerMapper mapper;
};

// The left bar is 10 pixels wide, so window x 15 becomes 5; there is no bar above, so y stays 20.
TEST_F(PointerMapperTest, AClickIsADownAndAnUpInViewportPixels) {
    auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 15, 20), MouseButton(SDL_MOUSEBUTTONUP, 16, 21)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Down);
    EXPECT_EQ(out[0].screen, Vector2(5, 20));
    EXPECT_EQ(out[1].kind, Kind::Up);
    EXPECT_EQ(out[1].screen, Vector2(6, 21));
}

// The touch copy has to be dropped because the finger event already reports the same press. The
// lone release at the end gives nothing, as none of the three presses before it was taken.
TEST_F(PointerMapperTest, PressesOnTheBarsOtherButtonsAndTouchCopiesAreIgnored) {
    EXPECT_TRUE(Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 5, 20)}).empty());
    EXPECT_TRUE(Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 20, SDL_BUTTON_RIGHT)}).empty());
    EXPECT_TRUE(Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}).empty());
    EXPECT_TRUE(Feed({MouseButton(SDL_MOUSEBUTTONUP, 50, 20)}).empty());
}

// The release at 200, 300 would be 190, 300 in the viewport and is held to its last pixel, 89,
// 159. It is still reported, since dropping it would leave the pointer pressed.
TEST_F(PointerMapperTest, EveryMoveIsKeptInOrderAndAReleaseOffTheViewportIsClamped) {
    auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50), MouseMotion(60, 60), MouseMotion(70, 70),
                     MouseButton(SDL_MOUSEBUTTONUP, 200, 300)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].kind, Kind::Move);
    EXPECT_EQ(out[1].screen, Vector2(50, 60));
    EXPECT_EQ(out[2].kind, Kind::Move);
    EXPECT_EQ(out[2].screen, Vector2(60, 70));
    EXPECT_EQ(out[3].kind, Kind::Up);
    EXPECT_EQ(out[3].screen, Vector2(89, 159));
}

// Finger 7 holds the pointer, so finger 8 neither moves nor releases it. Shares count over the
// 110-pixel window, bars included: 0.5 * 110 - 10 = 45 across and 0.5 * 160 = 80 down.
TEST_F(PointerMapperTest, TheFirstFingerIsThePointer) {
    auto out = Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 8),
                     Finger(SDL_FINGERMOTION, 0.2f, 0.2f, 8), Finger(SDL_FINGERMOTION, 0.6f, 0.5f, 7),
                     Finger(SDL_FINGERUP, 0.2f, 0.2f, 8), Finger(SDL_FINGERUP, 0.6f, 0.5f, 7)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::Down);
    EXPECT_EQ(out[0].screen, Vector2(45, 80));
    EXPECT_EQ(out[1].kind, Kind::Move);
    EXPECT_EQ(out[2].kind, Kind::Up);
    EXPECT_FALSE(mapper.Held());
}

// The mouse reports points while the viewport is in pixels, so with a scale of 2 the point 45, 80
// becomes the pixel 90, 160.
TEST_F(PointerMapperTest, HighDensityDisplaysScalePoints) {
    mapper.SetLayout({0, 0, 180, 320}, 2);
    auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 45, 80)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].screen, Vector2(90, 160));
}

// The release is given at the last known position, 50 - 10 = 40 across. The second call adds
// nothing because the pointer is no longer held.
TEST_F(PointerMapperTest, LosingThePointerReleasesIt) {
    std::vector<PointerAction> out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50)});
    mapper.Release(out);
    mapper.Release(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].kind, Kind::Up);
    EXPECT_EQ(out[1].screen, Vector2(40, 50));
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.Open(540, 960, "test", error)) << error;
    }
    // The quit request and the focus are static, so they are put back for the tests that follow.
    void TearDown() override {
        Application::ResetQuit();
        Application::SetFocus(true);
    }
    sdl::Window window;
    Input input;
};

// 540 x 960 is exactly 9:16, so the viewport has no bars and equals the window.
TEST_F(WindowTest, TheScreenIsTheViewport) {
    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(Screen::height, 960);
    EXPECT_NE(window.Renderer(), nullptr);
}

// The order of the pushes matters: the press is held when the focus goes, which is what adds the
// release. One pump reads all three events, and the actions can be read after BeginFrame.
TEST_F(WindowTest, EventsReachTheInputAndTheApplication) {
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    SDL_PushEvent(&down);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.PumpEvents(input);
    EXPECT_TRUE(Application::isFocused) << "the focus change waits for the next frame's input";
    Application::ApplyQueuedFocus();
    input.BeginFrame();
    // The press, then the release that losing focus gives a held pointer.
    ASSERT_EQ(input.Actions().size(), 2u);
    EXPECT_EQ(input.Actions()[0].screen, Vector2(100, 200));
    EXPECT_EQ(input.Actions()[1].kind, Kind::Up);
    EXPECT_FALSE(Application::isFocused);
    EXPECT_TRUE(Application::QuitRequested());
}

// A window narrower than 9:16 letterboxes the 9:16 viewport above and below: touches and clicks land where
// the viewport is drawn, converted once, whatever the renderer does with its own viewport.
class LetterboxedWindowTest : public WindowTest {
  protected:
    // Replaces the base set-up instead of calling it, as the window is opened once, at another
    // size. The viewport is 400 wide and about 711 high, leaving about 144 above; without that bar
    // the tests below could not tell a missing offset from a right one.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.Open(400, 1000, "test", error)) << error;
        viewport = window.Viewport();
        ASSERT_GT(viewport.y, 0);
    }
    // Posts the event as the window system would, then reads what reached the input.
    std::vector<PointerAction> Post(std::initializer_list<SDL_Event> events) {
        // Each event is copied because the list's elements are const and SDL_PushEvent takes a
        // pointer to a non-const event.
        for (SDL_Event e : events) {
            SDL_PushEvent(&e);
        }
        // A new input for each call keeps the actions of an earlier post out of the result.
        Input fresh;
        window.PumpEvents(fresh);
        fresh.BeginFrame();
        return fresh.Actions();
    }
    SDL_Rect viewport{};
};

TEST_F(LetterboxedWindowTest, ATouchLandsWhereItIsDrawnInsideTheViewport) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Handle(), &w, &h);
    // A quarter across and a tenth down the viewport, as a share of the whole window.
    const float x = 0.25f;
    // With a bar of 144 and a viewport 711 high in a window of 1000, this is (144 + 71.1) / 1000,
    // about 0.215. The width needs no such step, as there are no bars at the sides.
    const float y = (float(viewport.y) + 0.1f * float(viewport.h)) / float(h);
    // The renderer draws inside the viewport, as it does between frames.
    window.UseViewport();
    auto out = Post({Finger(SDL_FINGERDOWN, x, y), Finger(SDL_FINGERUP, x, y)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Down);
    EXPECT_NEAR(out[0].screen.x, 0.25f * float(viewport.w), 1.0f);
    EXPECT_NEAR(out[0].screen.y, 0.1f * float(viewport.h), 1.0f);
    EXPECT_EQ(out[1].kind, Kind::Up);
}

// A hundredth of 1000 pixels is 10 down, well inside the top bar. The click 40 below the bar must
// come out as 40: taking the bar off twice would put it outside the viewport.
TEST_F(LetterboxedWindowTest, ATouchOnTheBarsPressesNothingAndAClickLandsOnce) {
    window.UseViewport();
    EXPECT_TRUE(Post({Finger(SDL_FINGERDOWN, 0.5f, 0.01f)}).empty());
    auto out = Post({MouseButton(SDL_MOUSEBUTTONDOWN, 30, viewport.y + 40)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].screen, Vector2(30, 40));
}

}  // namespace
}  // namespace zx
