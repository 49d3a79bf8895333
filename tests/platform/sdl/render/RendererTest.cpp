// The scene renderer on a small software canvas: where things land, what goes in front, what never draws.
#include <gtest/gtest.h>

#include "core/DataPath.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/sdl/render/OffscreenView.h"
#include "platform/sdl/render/TextPainter.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using test::Near;
using test::Rgb;

// 90 x 160 pixels; the camera's half height of 5 units makes 16 pixels a unit, the canvas 1/12 pixel a unit.
constexpr int kWidth = 90, kHeight = 160;
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// Builds a small scene, draws it offscreen and reads single pixels back. The data root, the
// skeleton cache and the screen size are shared by the whole process, so they are set before a
// scene is built.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDataRoot(test::FixtureRoot());
        // Skeletons loaded by an earlier test must not stand in for those under the fixture root,
        // so the cache is emptied once the root is set.
        SkeletonData::ClearCache();
        Screen::width = kWidth;
        Screen::height = kHeight;
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws into a
        // view that did not open.
        ASSERT_TRUE(view.Open(kWidth, kHeight, error)) << error;
        // Both ends of the background are the same black, so a pixel that nothing drew on reads
        // {0, 0, 0} anywhere in the frame.
        view.Scene().background = view.Scene().backgroundTop = {0, 0, 0, 1};
    }
    void TearDown() override {
        SetDataRoot("");
        SkeletonData::ClearCache();
    }

    // Draws the whole scene again on each call, so a change made between two checks shows in the
    // second. It also means that several checks in a row are several frames.
    Rgb At(int x, int y) {
        view.Draw(engine);
        return test::PixelAt(view.Surface(), x, y);
    }

    // `at` is relative to `parent` when there is one. The scene order follows the order of the
    // calls, which the overlap cases depend on.
    SpriteRenderer* Sprite(const std::string& art, Vector3 at, int order = 0, GameObject* parent = nullptr) {
        GameObject* object = NewObject(art, parent);
        object->transform.localPosition = at;
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = art;
        sprite->sortingOrder = order;
        return sprite;
    }

    // Position is measured from the middle of the canvas with y upwards, in canvas units. Images
    // share one canvas, made on the first call, so a later image is a later sibling and draws over
    // earlier ones. With no art the image is a plain box of `color`.
    Image* CanvasImage(Vector2 at, Vector2 size, Color color, const std::string& art = "") {
        if (!canvas) {
            canvas = NewObject("Canvas");
            canvas->AddComponent<Canvas>();
        }
        GameObject* object = NewObject("Image", canvas);
        object->transform.localPosition = at;
        auto* image = object->AddComponent<Image>();
        image->size = size;
        image->color = color;
        image->sprite = art;
        return image;
    }

    Engine engine;
    sdl::OffscreenView view;
    GameObject* canvas = nullptr;
};

TEST_F(RendererTest, SpriteLandsWhereTheCameraPutsIt) {
    Sprite("red", {2, 0, 0});
    // Two units at 16 pixels each put the sprite 32 pixels right of the middle column, 45. Moving
    // the camera by the same two units brings it back to the middle.
    EXPECT_TRUE(Near(At(45 + 32, 80), kRed));
    EXPECT_TRUE(Near(At(45, 80), {0, 0, 0}));
    engine.MainCamera().position = {2, 0, -10};
    EXPECT_TRUE(Near(At(45, 80), kRed));
}

// Two pictures on the same spot; A comes first in the tree.
struct Overlap {
    const char* name;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aOnTop;
};

class OverlapTest : public RendererTest, public ::testing::WithParamInterface<Overlap> {};

// Red is always created first, so when order and depth tie, the tree order is what decides and
// blue, the later one, wins.
TEST_P(OverlapTest, SortingOrderThenDepthThenTreeOrder) {
    const Overlap& c = GetParam();
    Sprite("red", {0, 0, c.zA}, c.orderA);
    Sprite("blue", {0, 0, c.zB}, c.orderB);
    EXPECT_TRUE(Near(At(45, 80), c.aOnTop ? kRed : kBlue));
}

// The higher sorting order wins; at equal order the lower z does, even by 0.01; at equal z the
// later object does. In the last case blue lies far behind, at 9 against -5, yet its order of 1
// against 0 puts it on top.
INSTANTIATE_TEST_SUITE_P(Cases, OverlapTest,
                         ::testing::Values(Overlap{"TiesGoToTheLaterOne", 0, 0, 0, 0, false},
                                           Overlap{"HigherOrderOnTop", 1, 0, 0, 0, true},
                                           Overlap{"LowerDepthOnTop", 0, -1, 0, 0, true},
                                           Overlap{"SlightlyLowerDepthOnTop", 0, 0, 0, -0.01f, false},
                                           Overlap{"OrderBeforeDepth", 0, -5, 1, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four ways to be hidden, each at its own spot so that one failing does not mask another: switched
// off itself, under a parent that is off, component disabled, and no art name. World y points up
// and pixel y down, so two units up is row 80 - 32 = 48.
TEST_F(RendererTest, OnlyActiveObjectsAndEnabledComponentsDraw) {
    Sprite("red", {0, 0, 0})->gameObject->SetActive(false);
    GameObject* parent = NewObject("Parent");
    Sprite("red", {-2, 0, 0}, 0, parent);
    parent->SetActive(false);
    Sprite("red", {2, 0, 0})->SetEnabled(false);
    Sprite("", {0, 2, 0});
    EXPECT_TRUE(Near(At(45, 80), {0, 0, 0}));
    EXPECT_TRUE(Near(At(13, 80), {0, 0, 0}));
    EXPECT_TRUE(Near(At(77, 80), {0, 0, 0}));
    EXPECT_TRUE(Near(At(45, 48), {0, 0, 0}));
}

TEST_F(RendererTest, MissingArtIsAPlaceholderLoggedOnce) {
    test::LogCounter log("no_such_art");
    Sprite("no_such_art", {0, 0, 0});
    Sprite("no_such_art", {2, 0, 0});
    EXPECT_FALSE(Near(At(45, 80), {0, 0, 0}));
    // A second frame, so the count below covers two sprites in two frames: the failure has to be
    // remembered by art name, not by sprite or by frame.
    At(45, 80);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(RendererTest, UnreadableArtIsAPlaceholderToo) {
    test::LogCounter log("broken");
    Sprite("broken", {0, 0, 0});
    EXPECT_FALSE(Near(At(45, 80), {0, 0, 0}));
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(RendererTest, CanvasImagesDrawInCanvasUnitsOverTheWorld) {
    Sprite("red", {0, 0, 0});
    // Twelve canvas units make a pixel, so this box fills the top right quarter: columns 45 to 90,
    // rows 0 to 80. Pixel (67, 40) is its middle, and row 84 is just below it, where the sprite
    // still shows.
    CanvasImage({270, 480}, {540, 960}, {0, 1, 0, 1});
    EXPECT_TRUE(Near(At(67, 40), kGreen));
    EXPECT_TRUE(Near(At(45, 80 + 4), kRed));
    // A 10 x 10 pixel box on the centre, above both the sprite and the earlier image.
    CanvasImage({0, 0}, {120, 120}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(At(45, 80), kBlue));
}

TEST_F(RendererTest, HorizontalFillShowsTheLeftPart) {
    Image* bar = CanvasImage({0, 0}, {kCanvasWidth, kCanvasHeight}, {1, 1, 1, 1});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.5f;
    EXPECT_TRUE(Near(At(20, 80), kWhite));
    EXPECT_TRUE(Near(At(70, 80), {0, 0, 0}));
    // The amount stays at a half and now counts from the bottom: row 120 is lit and row 40 is not.
    bar->fillMethod = Image::FillMethod::Vertical;
    EXPECT_TRUE(Near(At(45, 120), kWhite));
    EXPECT_TRUE(Near(At(45, 40), {0, 0, 0}));
}

TEST_F(RendererTest, RadialFillGoesClockwiseFromTheTop) {
    Image* dial = CanvasImage({0, 0}, {kCanvasWidth, kCanvasHeight}, {1, 1, 1, 1}, "red");
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    // A quarter turn from twelve o'clock is the top right quarter. The other two points lie in the
    // quarters on either side of it, so a fill that ran anticlockwise or started elsewhere would
    // fail.
    dial->fillAmount = 0.25f;
    EXPECT_TRUE(Near(At(70, 40), kRed));
    EXPECT_TRUE(Near(At(20, 40), {0, 0, 0}));
    EXPECT_TRUE(Near(At(70, 120), {0, 0, 0}));
    // An empty dial must draw nothing at all, not a sliver or the whole picture, so the point that
    // was lit goes dark.
    dial->fillAmount = 0;
    EXPECT_TRUE(Near(At(70, 40), {0, 0, 0}));
}

TEST_F(RendererTest, NineSliceKeepsItsBordersWhenStretched) {
    // 1080 x 480 canvas units: 90 x 40 pixels. The 50-unit border is 4 pixels wide; stretched plainly
    // it would be 22 pixels.
    CanvasImage({0, 0}, {kCanvasWidth, 480}, {1, 1, 1, 1}, "frame");
    EXPECT_TRUE(Near(At(1, 80), kGreen));
    // The telling point: column 12 is past a 4-pixel border but would be inside a 22-pixel one.
    EXPECT_TRUE(Near(At(12, 80), kWhite));
    EXPECT_TRUE(Near(At(45, 80), kWhite));
    EXPECT_TRUE(Near(At(88, 80), kGreen));
}

TEST_F(RendererTest, PreserveAspectFitsTheArtInsideItsBox) {
    Image* icon = CanvasImage({0, 0}, {kCanvasWidth, 480}, {1, 1, 1, 1}, "red");
    icon->preserveAspect = true;
    // The box is 90 x 40 pixels, so its height limits the picture, which sits in the middle.
    // Column 10 is inside the box and would be red if the art were stretched to fill it.
    EXPECT_TRUE(Near(At(45, 80), kRed));
    EXPECT_TRUE(Near(At(10, 80), {0, 0, 0}));
}

TEST_F(RendererTest, TextDrawsWithTheBundledFont) {
    // Probes with a painter of its own, since the font comes from the machine and its absence
    // should not count as a failure.
    if (!sdl::TextPainter(view.Renderer()).Ready()) {
        GTEST_SKIP() << "the DejaVu font is not installed";
    }
    canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = NewObject("Label", canvas)->AddComponent<Text>();
    label->text = "8";
    label->fontSize = 900;
    label->size = {kCanvasWidth, kCanvasHeight};
    view.Draw(engine);
    // The frame is drawn once and read directly, as At would redraw it for each of the 80 rows.
    // The strokes of an 8 cross its middle column at the top, waist and foot; asking for more than
    // 10 bright pixels leaves room for smoothed edges and for differences in size.
    int lit = 0;
    for (int y = 40; y < 120; ++y) {
        lit += test::PixelAt(view.Surface(), 45, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(lit, 10);
}

TEST_F(RendererTest, AMissingFontIsOneClearErrorAndNoText) {
    // The counter is made before the painter so that an error raised while constructing it is
    // counted too.
    test::LogCounter log("/nowhere/font.ttf");
    sdl::TextPainter painter(view.Renderer(), "/nowhere/font.ttf");
    EXPECT_FALSE(painter.Ready());
    // With no font the result is null, and asking adds no second error to the log.
    EXPECT_EQ(painter.Get("12", 20, true, sdl::TextPainter::Align::Center), nullptr);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(RendererTest, SkeletonSlotsDrawAtTheirBones) {
    GameObject* object = NewObject("Stick");
    auto* skeleton = object->AddComponent<SkeletonAnimation>();
    skeleton->skeletonName = "stick";
    ASSERT_NE(skeleton->SetAnimation(0, "idle", true), nullptr);
    // A step of zero time poses the bones at the start of the animation, which puts the slot one
    // unit, 16 pixels, to the right.
    skeleton->Advance(0);
    EXPECT_TRUE(Near(At(45 + 16, 80), kRed));
    EXPECT_TRUE(Near(At(45 - 16, 80), {0, 0, 0}));
    skeleton->flipX = true;
    skeleton->Advance(0);
    EXPECT_TRUE(Near(At(45 - 16, 80), kRed));
    // No Advance follows this change, unlike the flip above: the object's transform is applied
    // when drawing, so the offset doubles to 32 pixels at once.
    object->transform.localScale = {2, 2, 1};
    EXPECT_TRUE(Near(At(45 - 32, 80), kRed));
}

TEST_F(RendererTest, LinesDrawWithTheirWorldWidth) {
    auto* line = NewObject("Road")->AddComponent<LineRenderer>();
    line->positions = {{-2, 0, 0}, {2, 0, 0}};
    line->width = 1;
    line->color = {0, 0, 1, 1};
    EXPECT_TRUE(Near(At(45, 80), kBlue));
    // A width of one unit is 16 pixels, 8 on each side of the centre line, so 6 pixels away is
    // inside and 11 is outside. The rounded end has the same radius of 8 beyond the last point, at
    // column 77, so 83 is lit and 88 is not.
    EXPECT_TRUE(Near(At(45, 80 - 6), kBlue));
    EXPECT_TRUE(Near(At(45, 80 - 11), {0, 0, 0}));
    EXPECT_TRUE(Near(At(45 + 32 + 6, 80), kBlue));  // the round end
    EXPECT_TRUE(Near(At(45 + 32 + 11, 80), {0, 0, 0}));
}

}  // namespace
}  // namespace zx
