// The software renderer's picture composed in place frame after frame, through everything that spares
// drawing (opaque covers, kept backdrop pixels, copies cut to the damage, its own turned pictures and
// triangles), against the same frames drawn whole through the same path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/DataPath.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/sdl/render/FrameCompositor.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "platform/sdl/render/SoftwareQuads.h"
#include "tests/platform/sdl/FixtureSceneTest.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

constexpr int kWidth = 90, kHeight = 160;

// A window surface as the software renderer draws into it, with the compositor working in place.
struct InPlaceCanvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene;
    std::unique_ptr<sdl::FrameCompositor> compositor;
    sdl::SoftwareTarget target;
    sdl::DisplayList frame;

    InPlaceCanvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        scene = std::make_unique<sdl::SceneRenderer>(renderer);
        compositor = std::make_unique<sdl::FrameCompositor>(renderer, true);
        target.surface = surface;
        target.viewport = {0, 0, kWidth, kHeight};
        target.pixelsOf = [this](SDL_Texture* texture) {
            const SDL_Surface* pixels = scene->Art().PixelsOf(texture);
            return pixels ? pixels : scene->Paint().PixelsOf(texture);
        };
        compositor->SetSoftwareTarget(&target);
    }
    ~InPlaceCanvas() {
        compositor.reset();
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(Engine& engine, bool whole) {
        scene->Record(engine, kWidth, kHeight, frame);
        if (whole) {
            compositor->Invalidate();
        }
        compositor->Update(frame, kWidth, kHeight);
        SDL_RenderFlush(renderer);
    }
};

class InPlaceCompositorTest : public test::FixtureSceneTest {
  protected:
    InPlaceCompositorTest() : FixtureSceneTest(kWidth, kHeight) {}

    // Both canvases draw the scene as it is now; the largest difference of any channel of any pixel.
    int DrawBothWays() {
        incremental.Draw(engine, false);
        whole.Draw(engine, true);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                test::Rgb a = test::PixelAt(whole.surface, x, y),
                          b = test::PixelAt(incremental.surface, x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        return worst;
    }

    Engine engine;
    InPlaceCanvas incremental, whole;
};

TEST_F(InPlaceCompositorTest, FramesComposedInPlaceMatchFramesDrawnWhole) {
    // A backdrop larger than the screen, a road and a few still figures stay; one figure walks and turns.
    Sprite("blue", {0, 0, 0}, {14, 14});
    GameObject* line = NewObject("Road");
    auto* road = line->AddComponent<LineRenderer>();
    road->positions = {{-3, -6, 0}, {0, 0, 0}, {3, -2, 0}, {2, 5, 0}};
    road->width = 0.6f;
    road->useWorldSpace = true;
    road->color = {0.9f, 0.8f, 0.5f, 0.8f};
    SpriteRenderer* still = Sprite("red", {-2, 3, 0});
    Sprite("red", {2, -3, 0})->transform().localRotationZ = 20;
    SpriteRenderer* walker = Sprite("red", {-3, -1, 0});
    walker->color.a = 0.7f;
    for (int step = 0; step < 40; ++step) {
        walker->transform().localPosition = {-3 + step * 0.15f, -1 + step * 0.05f, 0};
        walker->transform().localRotationZ = float(step * 7);
        if (step == 25) {
            // A still piece changes: what was kept of the backdrop no longer holds.
            still->color = {0.4f, 1, 0.4f, 1};
        }
        EXPECT_LE(DrawBothWays(), 2) << "step " << step;
    }
}

// A large opaque picture on top (a playing video) with a figure turning and walking out from under its
// edge: what the picture hides is not drawn again, and nothing around it is lost.
TEST_F(InPlaceCompositorTest, WhatAnOpaquePictureHidesIsSparedAndItsSurroundsKept) {
    Sprite("blue", {0, 0, 0}, {14, 14});
    GameObject* line = NewObject("Road");
    auto* road = line->AddComponent<LineRenderer>();
    road->positions = {{-3, -6, 0}, {0, 0, 0}, {3, -2, 0}};
    road->width = 0.6f;
    road->useWorldSpace = true;
    SpriteRenderer* walker = Sprite("red", {-2, -2, 0}, {1.5f, 1.5f});
    walker->color.a = 0.8f;
    SpriteRenderer* cover = Sprite("red", {0.3f, 0.6f, -1}, {4.1f, 5.3f});
    cover->sortingOrder = 5;
    for (int step = 0; step < 30; ++step) {
        walker->transform().localPosition = {-2 + step * 0.12f, -2 + step * 0.15f, 0};
        walker->transform().localRotationZ = float(step * 11);
        cover->color.g = step % 10 < 5 ? 0 : 0.5f;
        EXPECT_LE(DrawBothWays(), 2) << "step " << step;
    }
}

}  // namespace
}  // namespace zx
