// Drawing only what changed: which rectangles two recorded frames differ in, and frames composed that way
// against the same frames drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "core/DataPath.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/sdl/render/FrameCompositor.h"
#include "platform/sdl/render/FrameDamage.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "tests/platform/sdl/FixtureSceneTest.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using sdl::DisplayList;
using sdl::DrawOp;

// Sets just the hash and the bounds and leaves the rest of the operation at its defaults. The
// damage cases below tell pictures apart by these two alone.
DrawOp Op(uint64_t hash, SDL_Rect bounds) {
    DrawOp op;
    op.hash = hash;
    op.bounds = bounds;
    return op;
}

DisplayList List(std::vector<DrawOp> ops) {
    DisplayList list;
    list.ops = std::move(ops);
    return list;
}

// Adds up the rectangles one by one, so an overlap would be counted twice. The sum is the true
// area because the damage test also requires that no two rectangles meet.
long Area(const std::vector<SDL_Rect>& rects) {
    long area = 0;
    for (const SDL_Rect& r : rects) {
        area += long(r.w) * r.h;
    }
    return area;
}

// A rectangle holds its left and top edges but not its right and bottom ones: one at 200 that is
// 20 wide covers 219 and not 220.
bool Covers(const std::vector<SDL_Rect>& rects, int x, int y) {
    SDL_Point p{x, y};
    return std::any_of(rects.begin(), rects.end(),
                       [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
}

// The pictures the cases are built from. kHeroMoved keeps kHero's hash and changes its place,
// while kHeroTinted keeps the place and changes the hash, so a move and a change of looks are
// tested apart.
const DrawOp kSky = Op(1, {0, 0, 320, 320});
const DrawOp kTree = Op(2, {10, 10, 20, 20});
const DrawOp kHero = Op(3, {200, 200, 20, 20});
const DrawOp kHeroMoved = Op(3, {230, 200, 20, 20});
const DrawOp kHeroTinted = Op(4, {200, 200, 20, 20});

struct DamageCase {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters,
    // digits and underscores.
    const char* name;
    DisplayList before, after;
    std::vector<SDL_Point> changed;    // must be inside the damage
    std::vector<SDL_Point> untouched;  // must stay outside it
    long maxArea;
};

class FrameDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamageTest, CoversWhatChangedAndLittleElse) {
    const DamageCase& c = GetParam();
    auto damage = sdl::FrameDamage(c.before, c.after, 320, 320);
    for (SDL_Point p : c.changed) {
        EXPECT_TRUE(Covers(damage, p.x, p.y)) << p.x << "," << p.y;
    }
    for (SDL_Point p : c.untouched) {
        EXPECT_FALSE(Covers(damage, p.x, p.y)) << p.x << "," << p.y;
    }
    // Without this limit, damage that named the whole frame each time would satisfy the list of
    // changed points.
    EXPECT_LE(Area(damage), c.maxArea);
    for (size_t i = 0; i < damage.size(); ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
            EXPECT_FALSE(SDL_HasIntersection(&damage[i], &damage[j]));
        }
    }
}

// The limits leave room around the pictures: a hero of 20 x 20 is 400 pixels and is allowed 4096,
// still far below the frame's 102400. In the move, the hero goes from columns 200-219 to 230-249,
// so (219, 219) and (249, 219) are the last pixels of the old and new places. In the clipped case
// 20 x 20 of the 100 x 100 picture is on screen; its full 10000 pixels would break the limit of
// 1024.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageTest,
    ::testing::Values(DamageCase{"TheSameFrameHasNoDamage",
                                 List({kSky, kTree, kHero}),
                                 List({kSky, kTree, kHero}),
                                 {},
                                 {{5, 5}, {210, 210}},
                                 0},
                      DamageCase{"AMoveDamagesWhereItWasAndWhereItIs",
                                 List({kSky, kTree, kHero}),
                                 List({kSky, kTree, kHeroMoved}),
                                 {{201, 201}, {219, 219}, {249, 219}},
                                 {{15, 15}, {100, 100}},
                                 64 * 64},
                      DamageCase{"ANewTintDamagesThePictureInPlace",
                                 List({kSky, kHero}),
                                 List({kSky, kHeroTinted}),
                                 {{210, 210}},
                                 {{15, 15}},
                                 32 * 32 * 4},
                      DamageCase{"AnAddedPictureDamagesItsArea",
                                 List({kSky, kTree}),
                                 List({kSky, kTree, kHero}),
                                 {{210, 210}},
                                 {{15, 15}},
                                 32 * 32 * 4},
                      DamageCase{"ARemovedPictureDamagesWhereItWas",
                                 List({kSky, kTree, kHero}),
                                 List({kSky, kTree}),
                                 {{210, 210}},
                                 {{15, 15}},
                                 32 * 32 * 4},
                      // The same pictures in another order can look different wherever either is.
                      DamageCase{"ASwapInOrderDamagesBoth",
                                 List({kSky, kTree, kHero}),
                                 List({kSky, kHero, kTree}),
                                 {{15, 15}, {210, 210}},
                                 {{100, 100}},
                                 32 * 32 * 8},
                      DamageCase{"AChangedBackdropDamagesEverything",
                                 List({kSky, kTree}),
                                 List({Op(9, kSky.bounds), kTree}),
                                 {{0, 0}, {319, 319}, {160, 160}},
                                 {},
                                 320 * 320},
                      DamageCase{"PicturesPastTheEdgeAreClipped",
                                 List({kSky}),
                                 List({kSky, Op(5, {300, 300, 100, 100})}),
                                 {{310, 310}},
                                 {{250, 250}},
                                 32 * 32}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A small scene drawn on two software canvases: one whole each frame, one through the compositor.
class CompositorTest : public test::FixtureSceneTest {
  protected:
    // Small enough to compare all 14400 pixels after each frame.
    static constexpr int kWidth = 90, kHeight = 160;

    // Owns a surface, the software renderer that draws into it and a scene renderer on top. The
    // unique_ptr member also stops the struct from being copied, which would free the surface and
    // the renderer twice.
    struct Canvas {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<sdl::SceneRenderer> scene;
        Canvas() {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            scene = std::make_unique<sdl::SceneRenderer>(renderer);
        }
        ~Canvas() {
            // Members are destroyed after this body has run, so without the reset the scene
            // renderer would outlive the renderer it was built on. The renderer in turn goes
            // before the surface it draws into.
            scene.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        void Clear() {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
    };

    CompositorTest() : FixtureSceneTest(kWidth, kHeight) {}

    // Draws the scene as it is now both ways; the largest difference of any channel of any pixel.
    int DrawBothWays() {
        whole.Clear();
        whole.scene->Draw(engine, kWidth, kHeight);
        // SDL may hold drawing commands back in a batch; the flush makes sure they have reached
        // the surface before its pixels are read.
        SDL_RenderFlush(whole.renderer);
        composed.scene->Record(engine, kWidth, kHeight, frame);
        lastChanged = compositor.Update(frame, kWidth, kHeight);
        // Clearing to black before Show means the compositor has to supply the whole picture. If
        // it put back just the changed parts, the rest would stay black and the comparison would
        // fail.
        composed.Clear();
        compositor.Show();
        SDL_RenderFlush(composed.renderer);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                test::Rgb a = test::PixelAt(whole.surface, x, y), b = test::PixelAt(composed.surface, x, y);
                // Keeps the worst single channel instead of an average, so one wrong pixel is
                // enough to fail a test.
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        return worst;
    }

    Engine engine;
    Canvas whole, composed;
    // Takes its renderer from composed, so it must stay declared after it. Members are destroyed
    // in reverse order, which also ends the compositor before that renderer.
    sdl::FrameCompositor compositor{composed.renderer};
    DisplayList frame;
    bool lastChanged = false;
};

// The walker moves and turns at each step while the road stays still. Between steps 6 and 7 its
// centre goes from (-0.3, -0.4) to (0.15, -0.3), crossing the road near its bend, so unchanged art
// has to be redrawn correctly around it.
TEST_F(CompositorTest, ComposedFramesMatchFramesDrawnWhole) {
    Sprite("blue", {-2, 3, 0});
    SpriteRenderer* walker = Sprite("red", {-3, -1, 0});
    SpriteRenderer* fader = Sprite("blue", {1, -3, 0});
    GameObject* line = NewObject("Road");
    auto* road = line->AddComponent<LineRenderer>();
    road->positions = {{-2, -4, 0}, {0, 0, 0}, {2, -2, 0}};
    road->width = 0.3f;
    road->useWorldSpace = true;
    // The first frame has nothing earlier to build on. The allowance of 2 levels in 255 covers
    // rounding in blending.
    EXPECT_LE(DrawBothWays(), 2);
    for (int step = 1; step <= 12; ++step) {
        walker->transform().localPosition = {-3 + step * 0.45f, -1 + step * 0.1f, 0};
        walker->transform().localRotationZ = float(step * 9);
        // Alpha falls by a twelfth each step and reaches 0 at step 12. The line after it also
        // hides the picture at steps 5 and 10 and brings it back, which tests removal and return
        // as well as fading.
        fader->color.a = 1 - step / 12.0f;
        fader->gameObject->SetActive(step % 5 != 0);
        EXPECT_LE(DrawBothWays(), 2) << "step " << step;
        // Holds even at steps where the fader is hidden, because the walker has moved.
        EXPECT_TRUE(lastChanged);
    }
}

TEST_F(CompositorTest, AStillSceneIsNotRedrawn) {
    Sprite("red", {0, 0, 0});
    // Its result is not checked: this frame just gives the next one something to be compared with.
    DrawBothWays();
    // No difference at all is allowed here, unlike the 2 levels for moving scenes. The picture
    // kept from the first frame must be shown in full although nothing was redrawn.
    EXPECT_EQ(DrawBothWays(), 0);
    EXPECT_FALSE(lastChanged);
    EXPECT_TRUE(compositor.Damage().empty());
}

}  // namespace
}  // namespace zx
