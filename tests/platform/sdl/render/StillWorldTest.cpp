// The still picture of the world that the software renderer copies while the camera moves: what it covers
// and how finely, when it no longer serves, and that a zoom drawn through it looks as the zoom drawn whole.
#include "platform/sdl/render/StillWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/scene/Time.h"
#include "platform/sdl/render/FrameCompositor.h"
#include "platform/sdl/render/HelperThread.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "platform/sdl/render/SoftwareQuads.h"
#include "tests/platform/sdl/FixtureSceneTest.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using Area = sdl::StillWorld::Area;

// A frame of 540 x 960 pixels showing 10 world units from top to bottom: 96 pixels a unit.
constexpr int64_t kFramePixels = 540 * 960;
// Half the view's width follows from this: 540 / 96 / 2 = 2.8125 units.
constexpr float kFramePpu = 96;
const Area kFrameView{-2.8125f, -5, 2.8125f, 5};
const Area kGround{-3, -6, 3, 6};

// `view` and `ppu` describe the frame being drawn, `target` and `targetPpu` the view the camera is
// heading for. `ground` is the area a plan has to stay within.
struct PlanCase {
    const char* name;
    Area view;
    float ppu;
    Area target;
    float targetPpu;
    Area ground;
    // Expected: no plan, or its scale.
    std::optional<float> ppuMade;
};

class StillWorldPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StillWorldPlanTest, CoversTheViewInsideTheGroundAtTheScaleTheZoomNeeds) {
    const PlanCase& c = GetParam();
    auto plan = sdl::StillWorld::PlanFor(c.view, c.ppu, c.target, c.targetPpu, c.ground, kFramePixels);
    // Whether a plan exists is settled first, since the checks after it read through the optional.
    ASSERT_EQ(plan.has_value(), c.ppuMade.has_value());
    if (!plan) {
        return;
    }
    EXPECT_FLOAT_EQ(plan->pixelsPerUnit, *c.ppuMade);
    // A plan has to lie between two areas: large enough for the present view, yet nowhere past the
    // ground.
    EXPECT_TRUE(plan->area.Contains(c.view));
    EXPECT_TRUE(c.ground.Contains(plan->area));
    // The pixel count is worked out in double, so a large width times height cannot overflow an
    // int before it is held against the limit.
    EXPECT_LE(double(plan->width) * plan->height,
              sdl::StillWorld::kMostFramesOfPixels * double(kFramePixels));
    // The width may be rounded up but must not lose a whole pixel column of the area at the chosen
    // scale.
    EXPECT_GE(plan->width, int((plan->area.right - plan->area.left) * plan->pixelsPerUnit));
}

// The scales show the choice being made: finer than the frame when the end is far closer, the
// end's own 240 when the frame is already at 200, and the frame's 240 when the end needs just 200.
// The long pan has no plan: a picture holding both ends would be 48.4 by 10 units, at 96 pixels a
// unit about 8.6 frames of pixels. The last case has none because the view starts at -2.8125 and
// the ground at -2.
INSTANTIATE_TEST_SUITE_P(Zooms, StillWorldPlanTest,
                         ::testing::Values(PlanCase{"ClosingInIsDrawnFinerThanTheFrame",
                                                    kFrameView,
                                                    kFramePpu,
                                                    {-0.6f, 1, 0.6f, 3},
                                                    240,
                                                    kGround,
                                                    kFramePpu* sdl::StillWorld::kFiner},
                                           PlanCase{"NearTheEndItIsDrawnAsFineAsTheEnd",
                                                    {-1, 0.2f, 1, 3.8f},
                                                    200,
                                                    {-0.6f, 1, 0.6f, 3},
                                                    240,
                                                    kGround,
                                                    240},
                                           PlanCase{"ZoomingOutIsDrawnAtTheFramesScale",
                                                    {-1, 0, 1, 3.6f},
                                                    240,
                                                    {-1.2f, -0.2f, 1.2f, 3.8f},
                                                    200,
                                                    kGround,
                                                    240},
                                           PlanCase{"APanFarAcrossIsTooLargeAPicture",
                                                    kFrameView,
                                                    kFramePpu,
                                                    {40, -5, 45.6f, 5},
                                                    kFramePpu,
                                                    {-100, -100, 100, 100},
                                                    std::nullopt},
                                           PlanCase{"AViewPastTheGroundIsNotCut",
                                                    kFrameView,
                                                    kFramePpu,
                                                    {-0.6f, 1, 0.6f, 3},
                                                    240,
                                                    {-2, -6, 3, 6},
                                                    std::nullopt}),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

// A renderer drawing into a surface, for making pictures.
struct SurfaceRenderer {
    // Declared before the renderer because members are initialised in order and the renderer is
    // made from this surface. It can be tiny: the tests look at the still picture's own texture,
    // not at this.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SurfaceRenderer() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Builds a frame of one filled rectangle. `box` is in pixels as x, y, width and height, unlike an
// `Area`, which gives its four edges in world units.
sdl::DisplayList FilledWith(SDL_Color color, SDL_FRect box) {
    sdl::DisplayList list;
    sdl::DrawOp op;
    op.kind = sdl::DrawOp::Kind::Fill;
    op.tint = color;
    op.dst = box;
    list.ops.push_back(op);
    return list;
}

TEST(StillWorldTest, APictureServesOnlyThePiecesItWasMadeOfInsideItsAreaAndScale) {
    SurfaceRenderer target;
    sdl::StillWorld still(target.renderer);
    // An area of 4 by 4 units at 10 pixels a unit makes 40 by 40 pixels. The fill used below runs
    // from -5 to 45 both ways and so covers it with room to spare.
    sdl::StillWorld::Plan plan{{0, 0, 4, 4}, 10, 40, 40};
    ASSERT_TRUE(still.Make(plan, {11, 12}, FilledWith({10, 200, 30, 255}, {-5, -5, 50, 50}),
                           SDL_PIXELFORMAT_RGB888, nullptr));
    // Counts the pieces the picture stands for, here 11 and 12, not the single call that drew
    // them.
    EXPECT_EQ(still.Count(), 2u);
    const Area inside{1, 1, 3, 3};
    // Each check below changes one thing from this fitting case, so a failure points at one rule:
    // the pieces, the area, or the scale, which may be neither above the picture's 10 nor too far
    // below it.
    EXPECT_TRUE(still.Fits({11, 12}, inside, 9));
    EXPECT_TRUE(still.Fits({11, 12, 99}, inside, 9)) << "pieces drawn over it are not its business";
    EXPECT_FALSE(still.Fits({11, 13}, inside, 9)) << "a piece in it changed";
    EXPECT_FALSE(still.Fits({11}, inside, 9)) << "a piece in it is gone";
    EXPECT_FALSE(still.Fits({11, 12}, {1, 1, 4.5f, 3}, 9)) << "the view left its area";
    EXPECT_FALSE(still.Fits({11, 12}, inside, 11)) << "the frame needs more detail than it has";
    EXPECT_FALSE(still.Fits({11, 12}, inside, 5)) << "copied down this far it would lose detail";

    // Its pixels are what the calls drew.
    void* pixels = nullptr;
    int pitch = 0;
    // Locking succeeds just for a streaming texture, so this also pins down what kind of texture
    // the picture is kept in.
    ASSERT_EQ(SDL_LockTexture(still.Texture(), nullptr, &pixels, &pitch), 0);
    Uint32 first = *static_cast<Uint32*>(pixels);
    SDL_UnlockTexture(still.Texture());
    Uint8 r, g, b;
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
    SDL_GetRGB(first, format, &r, &g, &b);
    SDL_FreeFormat(format);
    // Cast to int so that a failure prints numbers; GoogleTest would show a Uint8 as a character.
    EXPECT_EQ(int(r), 10);
    EXPECT_EQ(int(g), 200);
    EXPECT_EQ(int(b), 30);
}

TEST(StillWorldTest, NoPictureIsMadeUnlessItsFirstCallCoversItOpaquely) {
    SurfaceRenderer target;
    sdl::StillWorld still(target.renderer);
    sdl::StillWorld::Plan plan{{0, 0, 4, 4}, 10, 40, 40};
    // An alpha of 128 would let whatever was in the texture before show through.
    EXPECT_FALSE(still.Make(plan, {1, 2}, FilledWith({10, 200, 30, 128}, {-5, -5, 50, 50}),
                            SDL_PIXELFORMAT_RGB888, nullptr));
    // Opaque this time, but the box ends at x = 25 and leaves the last 15 of 40 columns undrawn.
    EXPECT_FALSE(still.Make(plan, {1, 2}, FilledWith({10, 200, 30, 255}, {-5, -5, 30, 50}),
                            SDL_PIXELFORMAT_RGB888, nullptr));
    EXPECT_EQ(still.Texture(), nullptr);
    // Asked with the very pieces of the failed attempts, so a refused picture must not leave its
    // pieces behind as if it had been made.
    EXPECT_FALSE(still.Fits({1, 2}, {1, 1, 3, 3}, 9));
}

constexpr int kWidth = 90, kHeight = 160;

// A window surface drawn in place by the software renderer, as the desktop draws it.
struct Canvas {
    // The order of these members matters: the renderer is made from the surface, and the scene and
    // the compositor from the renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::SceneRenderer> scene = std::make_unique<sdl::SceneRenderer>(renderer);
    std::unique_ptr<sdl::FrameCompositor> compositor = std::make_unique<sdl::FrameCompositor>(renderer, true);
    sdl::SoftwareTarget target;
    sdl::DisplayList frame;
    size_t calls = 0;

    Canvas() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // A texture may belong to the scene's art or to its painter, so the art is asked first and
        // the painter when it has none. The lambda keeps `this`, which holds because a Canvas can
        // be neither copied nor moved.
        target = {surface, {0, 0, kWidth, kHeight}, [this](SDL_Texture* texture) {
                      const SDL_Surface* pixels = scene->Art().PixelsOf(texture);
                      return pixels ? pixels : scene->Paint().PixelsOf(texture);
                  }};
        compositor->SetSoftwareTarget(&target);
    }
    ~Canvas() {
        // Both are released by hand while the renderer still exists. Left to the members' own
        // destruction they would go after this body, when the renderer is already gone.
        compositor.reset();
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Records the scene, then hands the recorded frame to the compositor and flushes, so the
    // surface can be read on return. `calls` keeps the length of the recorded list, by which the
    // tests tell a frame drawn through the still picture from one drawn whole.
    void Draw(Engine& engine) {
        scene->Record(engine, kWidth, kHeight, frame);
        calls = frame.ops.size();
        compositor->Update(frame, kWidth, kHeight);
        SDL_RenderFlush(renderer);
    }
};

class StillWorldZoomTest : public test::FixtureSceneTest {
  protected:
    StillWorldZoomTest() : FixtureSceneTest(kWidth, kHeight) {}
    void TearDown() override {
        // The frame count is static and would otherwise carry over into the next test.
        Time::frameCount = 0;
        FixtureSceneTest::TearDown();
    }

    // The camera as it stands drawn directly: a camera that has held still for a frame is not moving.
    void DrawDirectly() {
        // Draws twice with the camera unmoved, so the second frame finds it standing still and its
        // surface becomes the reference. At step 5 the draws run at counts 1005 and 1007, and the
        // count then returns to 5 so that the zooming canvas sees consecutive frames.
        int64_t frame = Time::frameCount;
        Time::frameCount = frame + 1000;
        direct.Draw(engine);
        Time::frameCount += 2;
        direct.compositor->Invalidate();
        direct.Draw(engine);
        Time::frameCount = frame;
    }

    // The largest channel difference between a pixel of the zooming canvas and the nearest match among the
    // direct canvas's pixels within one pixel of it: the still picture's copy lands on whole pixels.
    int ShiftedDifference(int x, int y) const {
        test::Rgb a = test::PixelAt(zooming.surface, x, y);
        // Starts at the largest difference a channel can have, so the first neighbour looked at
        // can lower it.
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // At the border the neighbours are clamped back onto the surface, so an edge pixel
                // is compared with fewer distinct ones.
                int bx = std::clamp(x + dx, 0, kWidth - 1), by = std::clamp(y + dy, 0, kHeight - 1);
                test::Rgb b = test::PixelAt(direct.surface, bx, by);
                // A pair counts by its worst channel: (100, 50, 50) against (110, 50, 80) gives
                // 30. The best of the nine pairs is kept.
                best =
                    std::min(best, std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
            }
        }
        return best;
    }
    // How many pixels differ by more than `tolerance` that way, and the mean difference.
    std::pair<int, double> Difference(int tolerance) const {
        int over = 0;
        double sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                int d = ShiftedDifference(x, y);
                over += d > tolerance;
                sum += d;
            }
        }
        return {over, sum / (kWidth * kHeight)};
    }

    void ZoomAndCompare();

    Engine engine;
    // `zooming` is drawn once a step with the camera on the move; `direct` gives the reference for
    // the same moment. Declared after the engine, they are destroyed before it.
    Canvas zooming, direct;
};

// Runs one zoom of 31 frames, drawing each on both canvases and comparing them. It reads no
// setting itself, so a test can change how `zooming` draws beforehand and hold it to the same
// limits.
void StillWorldZoomTest::ZoomAndCompare() {
    // Ground, roads and a flag stay; a figure walks and turns over them while the camera closes in.
    Sprite("blue", {0, 0, 0}, {14, 14})->sortingOrder = -10;
    GameObject* line = NewObject("Road");
    auto* road = line->AddComponent<LineRenderer>();
    road->positions = {{-3, -6, 0}, {0, 0, 0}, {3, -2, 0}, {2, 5, 0}};
    road->width = 0.6f;
    road->color = {0.9f, 0.8f, 0.5f, 1};
    road->sortingOrder = -5;
    SpriteRenderer* flag = Sprite("red", {-1.5f, 2, 0}, {0.8f, 1});
    flag->sortingOrder = -1;
    SpriteRenderer* walker = Sprite("red", {-2, -1, 0}, {3.5f, 3.5f});
    // The walker sorts above the ground, road and flag, so these can be merged into one picture
    // beneath it without changing what covers what.
    walker->sortingOrder = 3;
    // Partly see-through, so errors in the picture beneath show through the walker too.
    walker->color.a = 0.8f;

    Camera& camera = engine.MainCamera();
    // The target is set once and matches where the loop ends: at step 30 the camera is at (1, 1)
    // with a size of 2.
    camera.targetPosition = Vector3{1, 1, -10};
    camera.targetOrthographicSize = 2;
    for (int step = 0; step <= 30; ++step) {
        Time::frameCount = step;
        // The move slows towards its end: at step 15, e is 1 - 0.25 = 0.75, which puts the camera
        // at (0.75, 0.75) with a size of 2.75.
        float e = 1 - (1 - step / 30.0f) * (1 - step / 30.0f);
        camera.position = {e, e, -10};
        camera.orthographicSize = 5 - 3 * e;
        walker->transform().localPosition = {-2 + step * 0.1f, -1 + step * 0.07f, 0};
        walker->transform().localRotationZ = float(step * 9);
        if (step == 6) {
            // A still piece changes: the picture is made again with it.
            flag->color = {0.3f, 1, 0.3f, 1};
        }
        zooming.Draw(engine);
        DrawDirectly();
        // With 90 by 160 pixels the limit below comes to 216, or 1.5 percent, that may be off by
        // more than 48.
        auto [over, mean] = Difference(48);
        // Edges differ where one way filters and the other takes the nearest texel; whole shapes do not.
        EXPECT_LE(over, kWidth * kHeight * 3 / 200) << "step " << step;
        EXPECT_LT(mean, 1.5) << "step " << step;
        // Step 0 is left out: with no frame before it, there is no movement to tell yet.
        if (step >= 1) {
            // The sky, one picture in place of the ground, the road and the flag, and the walker.
            EXPECT_LT(zooming.calls, direct.calls) << "step " << step;
        }
        // The exact count is checked just up to the flag's change at step 6; from then on the
        // frame must merely take fewer calls than the direct one.
        if (step >= 1 && step < 6) {
            EXPECT_EQ(zooming.calls, 3u) << "step " << step;
        }
    }
}

TEST_F(StillWorldZoomTest, AZoomDrawnThroughTheStillPictureLooksAsTheZoomDrawnWhole) {
    ZoomAndCompare();
}

TEST_F(StillWorldZoomTest, ACameraSetDownAwayFromWhereItsTweensWentIsDrawnDirectly) {
    Sprite("blue", {0, 0, 0}, {14, 14})->sortingOrder = -10;
    Sprite("red", {-1.5f, 2, 0})->sortingOrder = -1;
    Sprite("red", {1.5f, -2, 0})->sortingOrder = -1;
    Camera& camera = engine.MainCamera();
    camera.targetPosition = Vector3{1, 1, -10};
    camera.targetOrthographicSize = 2;
    // The camera already stands at its target, so the first two steps have no movement to serve.
    camera.position = {1, 1, -10};
    camera.orthographicSize = 2;
    for (int step = 0; step < 4; ++step) {
        Time::frameCount = step;
        if (step == 2) {
            // The next level starts with the camera put back.
            camera.position = {0, 0, -10};
            camera.orthographicSize = 5;
        }
        zooming.Draw(engine);
        DrawDirectly();
        EXPECT_EQ(zooming.calls, direct.calls) << "step " << step;
    }
}

TEST_F(StillWorldZoomTest, APanTowardsRoadsOffScreenDrawsThemAsTheyAre) {
    // Roads beyond the right edge come into view as the camera pans and closes in on them.
    Sprite("blue", {0, 0, 0}, {20, 14})->sortingOrder = -10;
    // At the start the view reaches 1.6875 units to either side of 0, so all three roads begin
    // beyond its right edge.
    for (float x : {2.5f, 4.0f, 5.5f}) {
        auto* road = NewObject("Road")->AddComponent<LineRenderer>();
        road->positions = {{x, -4, 0}, {x + 0.5f, 4, 0}};
        road->width = 0.5f;
        road->color = {0.9f, 0.8f, 0.5f, 1};
        road->sortingOrder = -5;
    }
    Sprite("red", {5, 1, 0}, {0.8f, 1})->sortingOrder = -1;
    SpriteRenderer* walker = Sprite("red", {0, 0, 0}, {1, 1});
    walker->sortingOrder = 3;

    Camera& camera = engine.MainCamera();
    camera.targetPosition = Vector3{4.5f, 0, -10};
    camera.targetOrthographicSize = 2.5f;
    size_t fewer = 0;
    for (int step = 0; step <= 20; ++step) {
        Time::frameCount = step;
        // Eases out as in the other zooms, now over 20 steps: at step 10, e is 0.75, the camera is
        // at x = 3.375 and its size is 2.625.
        float e = 1 - (1 - step / 20.0f) * (1 - step / 20.0f);
        camera.position = {4.5f * e, 0, -10};
        camera.orthographicSize = 3 - 0.5f * e;
        walker->transform().localPosition = {step * 0.2f, 0, 0};
        zooming.Draw(engine);
        DrawDirectly();
        // Each road where it crosses y = 2, wherever it is on screen, as drawn directly.
        float ppu = kHeight / (2 * camera.orthographicSize);
        for (float x : {2.5f, 4.0f, 5.5f}) {
            // A road climbs from y = -4 to 4 while moving 0.5 to the right, so at y = 2 it is six
            // eighths of the way, 0.375 past its start. At the last step the scale is 32, and the
            // road at 4 is sampled at column (4.375 - 4.5) * 32 + 45 = 41. Flooring keeps a
            // position just left of the screen negative, where a plain cast would make it column
            // 0.
            int px = int(std::floor((x + 0.375f - camera.position.x) * ppu + kWidth / 2.0f));
            // World y points up and rows run down, so the height is taken away from the middle
            // row: 80 - 64 = 16 at the last step.
            int py = int(std::floor(kHeight / 2.0f - 2 * ppu));
            if (px >= 0 && px < kWidth) {
                EXPECT_TRUE(
                    test::Near(test::PixelAt(zooming.surface, px, py), test::PixelAt(direct.surface, px, py)))
                    << "road " << x << ", step " << step;
            }
        }
        // Matching pixels alone would also pass if each frame were drawn whole, so the frames with
        // fewer calls are counted; more than 10 of the 21 are needed.
        fewer += zooming.calls < direct.calls;
    }
    // The still picture did the drawing.
    EXPECT_GT(fewer, 10u);
}

TEST_F(StillWorldZoomTest, AStillPictureMadeOnAWorkerServesTheFramesAfterItAndLooksTheSame) {
    // Set before the first frame, so no picture of this zoom is begun the other way.
    zooming.scene->SetStillPictureOnWorker(true);
    Sprite("blue", {0, 0, 0}, {14, 14})->sortingOrder = -10;
    auto* road = NewObject("Road")->AddComponent<LineRenderer>();
    road->positions = {{-3, -6, 0}, {0, 0, 0}, {3, -2, 0}, {2, 5, 0}};
    road->width = 0.6f;
    road->color = {0.9f, 0.8f, 0.5f, 1};
    road->sortingOrder = -5;
    // Nothing here moves but the camera, so the pieces stay the same and a picture the worker
    // finishes late still fits the frames that follow.
    Sprite("red", {-1.5f, 2, 0}, {0.8f, 1})->sortingOrder = -1;
    Camera& camera = engine.MainCamera();
    camera.targetPosition = Vector3{1, 1, -10};
    camera.targetOrthographicSize = 2;
    int served = 0;
    for (int step = 0; step <= 30; ++step) {
        Time::frameCount = step;
        float e = 1 - (1 - step / 30.0f) * (1 - step / 30.0f);
        camera.position = {e, e, -10};
        camera.orthographicSize = 5 - 3 * e;
        zooming.Draw(engine);
        DrawDirectly();
        auto [over, mean] = Difference(48);
        EXPECT_LE(over, kWidth * kHeight * 3 / 200) << "step " << step;
        EXPECT_LT(mean, 1.5) << "step " << step;
        // How soon the worker finishes depends on timing, so no step is required to be served. At
        // least 25 of the 31 must be, which leaves up to six to be drawn whole.
        served += zooming.calls < direct.calls;
        // A frame's time passes before the next: the worker draws meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Made on the first frames of the move, it serves the rest.
    EXPECT_GE(served, 25);
}

TEST_F(StillWorldZoomTest, AZoomDrawnWithAHelperThreadLooksTheSame) {
    sdl::HelperThread helper;
    // The one helper goes to both the software target and the scene. The zoom then has to meet the
    // same limits as without it, the exact count of three calls included.
    zooming.target.helper = &helper;
    zooming.scene->SetHelper(&helper);
    ZoomAndCompare();
}

}  // namespace
}  // namespace zx
