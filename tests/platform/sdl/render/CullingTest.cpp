// World pieces wholly outside the frame are left out before they are drawn, so a large map costs what its
// visible part does; a piece that reaches into the frame by any pixel is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "tests/platform/sdl/FixtureSceneTest.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

// 100 x 100 pixels showing the world from -5 to 5 on both axes.
constexpr int kSide = 100;

class CullingTest : public test::FixtureSceneTest {
  public:
    using FixtureSceneTest::Sprite;

    LineRenderer* Road(Vector3 from, Vector3 to, float width = 0.3f) {
        auto* road = NewObject("Road")->AddComponent<LineRenderer>();
        road->positions = {from, to};
        road->width = width;
        road->color = {0.9f, 0.8f, 0.5f, 1};
        return road;
    }

  protected:
    CullingTest() : FixtureSceneTest(kSide, kSide) {}
    void SetUp() override {
        FixtureSceneTest::SetUp();
        Time::frameCount = 0;
        engine.MainCamera().position = {0, 0, -10};
        engine.MainCamera().orthographicSize = 5;
    }
    void TearDown() override {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        FixtureSceneTest::TearDown();
    }

    // The frame as recorded: its calls and the vertices they hold.
    void Record() {
        scene->Record(engine, kSide, kSide, frame);
        vertices = 0;
        for (const auto& op : frame.ops) {
            vertices += op.vertexCount;
        }
    }

    Engine engine;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::SceneRenderer> scene = std::make_unique<sdl::SceneRenderer>(renderer);
    sdl::DisplayList frame;
    int vertices = 0;
};

TEST_F(CullingTest, RoadsAndUnitsWhollyOffScreenAddNothingToTheFrame) {
    Road({-2, 0, 0}, {2, 1, 0});
    Sprite("red", {1, -1, 0});
    Record();
    const size_t calls = frame.ops.size();
    const int visible = vertices;
    ASSERT_GT(visible, 0);
    // A map many screens wide around them: roads batch with the visible one, and units beside them.
    for (int i = 1; i <= 40; ++i) {
        float x = 6.0f + float(i);
        Road({x, -20, 0}, {x + 0.5f, 20, 0});
        Road({-x, -20, 0}, {-x - 0.5f, 20, 0});
        Sprite("red", {x, float(i % 7), 0});
        Sprite("blue", {-x, -float(i % 5), 0});
    }
    Record();
    EXPECT_EQ(frame.ops.size(), calls);
    EXPECT_EQ(vertices, visible);
}

struct EdgeCase {
    const char* name;
    void (*build)(CullingTest& test);
};

class CullingEdgeTest : public CullingTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CullingEdgeTest, APieceReachingIntoTheFrameIsDrawn) {
    Record();
    const size_t sky = frame.ops.size();
    GetParam().build(*this);
    Record();
    EXPECT_GT(frame.ops.size(), sky) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Edges, CullingEdgeTest,
                         ::testing::Values(
                             // Centred a unit outside the left edge, two units wide.
                             EdgeCase{"wide unit",
                                      [](CullingTest& t) {
                                          t.Sprite("red", {-5.9f, 0, 0}, {2, 2});
                                      }},
                             // Its centre line a little above the top edge, its width reaching in.
                             EdgeCase{"wide road",
                                      [](CullingTest& t) {
                                          t.Road({-3, 5.2f, 0}, {3, 5.2f, 0}, 0.8f);
                                      }},
                             // A long road crossing the frame with both ends outside it.
                             EdgeCase{"crossing road",
                                      [](CullingTest& t) {
                                          t.Road({-9, -9, 0}, {9, 9, 0});
                                      }},
                             // A unit on a parent turned and scaled so that it reaches in from below.
                             EdgeCase{"placed unit",
                                      [](CullingTest&) {
                                          GameObject* parent = NewObject("Parent");
                                          parent->transform.localPosition = {0, -7, 0};
                                          parent->transform.localScale = {3, 3, 1};
                                          parent->transform.localRotationZ = 45;
                                          GameObject* child = NewObject("Unit", parent);
                                          auto* sprite = child->AddComponent<SpriteRenderer>();
                                          sprite->sprite = "red";
                                          sprite->size = {1, 1};
                                      }},
                             // A number plate centred just outside the right edge.
                             EdgeCase{"label",
                                      [](CullingTest&) {
                                          GameObject* object = NewObject("Plate");
                                          object->transform.localPosition = {5.3f, 0, 0};
                                          auto* label = object->AddComponent<TextMesh>();
                                          label->text = "1234";
                                          label->characterSize = 1;
                                      }}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace zx
