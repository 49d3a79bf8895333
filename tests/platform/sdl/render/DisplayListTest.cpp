// Where replaying a recorded frame may start (the last opaque picture over an area hides what is under it)
// and how a copy is cut to an area at the same scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/render/DisplayList.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

using sdl::DisplayList;
using sdl::DrawOp;

// Gives the tests real SDL textures whose blend modes differ, since being opaque is read from the
// texture as well as from the call. Nothing is drawn here: the software renderer exists because
// SDL makes a texture through a renderer.
class FirstShownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        opaque = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_NONE);
        blended = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        SDL_SetTextureBlendMode(blended, SDL_BLENDMODE_BLEND);
    }
    // Textures go before the renderer that made them, because SDL frees a renderer's remaining
    // textures with it and the pointers would then dangle. The surface goes last, as the software
    // renderer draws into it.
    void TearDown() override {
        SDL_DestroyTexture(opaque);
        SDL_DestroyTexture(blended);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A recorded copy with the other fields left at their defaults; `alpha` goes into the tint,
    // the way a faded picture is recorded.
    static DrawOp Copy(SDL_Texture* texture, SDL_FRect dst, Uint8 alpha = 255) {
        DrawOp op;
        op.kind = DrawOp::Kind::Copy;
        op.texture = texture;
        op.tint.a = alpha;
        op.dst = dst;
        return op;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* opaque = nullptr;
    SDL_Texture* blended = nullptr;
};

TEST_F(FirstShownTest, TheLastOpaqueCoverHidesEverythingUnderIt) {
    DisplayList list;
    list.ops = {Copy(opaque, {0, 0, 64, 64}), Copy(blended, {4, 4, 8, 8}), Copy(opaque, {0, 0, 32, 32}),
                Copy(blended, {10, 10, 8, 8})};
    // Looking back from the end, call 3 is blended and call 2 is opaque over the whole area, so
    // replay can start at 2 and still draw call 3 over it.
    EXPECT_EQ(sdl::FirstShown(list, {0, 0, 32, 32}), 2u);
    // The cover at 2 ends at x = 32, so an area 33 wide has column 32 showing what lies below; the
    // full-size picture at 0 is the next that covers it.
    EXPECT_EQ(sdl::FirstShown(list, {0, 0, 33, 32}), 0u) << "the second cover misses a column";
    // The third argument is an exclusive end: with 2, calls 0 and 1 are looked at and the cover at
    // 2 is not.
    EXPECT_EQ(sdl::FirstShown(list, {0, 0, 32, 32}, 2), 0u) << "only calls before the end count";
}

TEST_F(FirstShownTest, SeeThroughFadedAndFractionalPicturesCoverNothing) {
    const SDL_Rect area{8, 8, 16, 16};
    // Equal edges count as covering, so a picture need not reach past the area.
    EXPECT_TRUE(sdl::CoversOpaquely(Copy(opaque, {8, 8, 16, 16}), area));
    EXPECT_FALSE(sdl::CoversOpaquely(Copy(blended, {0, 0, 64, 64}), area));
    EXPECT_FALSE(sdl::CoversOpaquely(Copy(opaque, {0, 0, 64, 64}, 200), area)) << "faded by its tint";
    // The picture spans x from 8.5 to 24.5, so pixel column 8 is half covered and what is below
    // would still show through.
    EXPECT_FALSE(sdl::CoversOpaquely(Copy(opaque, {8.5f, 8, 16, 16}), area)) << "its first column is partial";
    DrawOp fill;
    fill.kind = DrawOp::Kind::Fill;
    fill.dst = {0, 0, 64, 64};
    // A fill has no texture to ask, so its tint's alpha decides. The default tint is opaque, which
    // is why this passes before the alpha is set.
    EXPECT_TRUE(sdl::CoversOpaquely(fill, area)) << "an opaque box";
    fill.tint.a = 235;
    EXPECT_FALSE(sdl::CoversOpaquely(fill, area)) << "a see-through box";
}

// A picture with no alpha channel (a video frame) drawn at full strength hides what is under it, blended
// or not; faded, it does not.
TEST_F(FirstShownTest, PicturesWithoutAlphaCoverWhenDrawnAtFullStrength) {
    // RGB24 stores no alpha, so ordinary blending at full strength gives source x 1 + target x 0,
    // the same pixels as a plain copy. A tint alpha of 200 lets part of the target through again.
    SDL_Texture* video =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    SDL_SetTextureBlendMode(video, SDL_BLENDMODE_BLEND);
    const SDL_Rect area{8, 8, 16, 16};
    EXPECT_TRUE(sdl::CoversOpaquely(Copy(video, {0, 0, 64, 64}), area));
    EXPECT_FALSE(sdl::CoversOpaquely(Copy(video, {0, 0, 64, 64}, 200), area));
    // Additive blending keeps the target's colour in the sum whatever the source's alpha, so a
    // missing alpha channel does not help here.
    SDL_SetTextureBlendMode(video, SDL_BLENDMODE_ADD);
    EXPECT_FALSE(sdl::CoversOpaquely(Copy(video, {0, 0, 64, 64}), area)) << "added light covers nothing";
    SDL_DestroyTexture(video);
}

// Cut along the topmost opaque picture over part of an area: the covered part first, then strips that
// with it tile the area exactly, none overlapping.
TEST_F(FirstShownTest, AnAreaIsCutAlongTheTopmostOpaqueCoverOverPartOfIt) {
    const SDL_Rect area{0, 0, 256, 256};
    DisplayList list;
    list.ops = {Copy(opaque, {0, 0, 256, 256}), Copy(opaque, {40, 50, 100, 120}),
                Copy(blended, {0, 0, 256, 256}), Copy(opaque, {200, 200, 20, 20})};
    std::vector<SDL_Rect> parts = sdl::SplitAtCover(list, area);
    // The 20 x 20 picture at 3 is topmost but too small to cut along, and the one at 2 is blended,
    // so the cut follows call 1. That gives the cover itself and four strips around it.
    ASSERT_EQ(parts.size(), 5u) << "the small cover on top is passed over";
    SDL_Rect first{40, 50, 100, 120};
    EXPECT_TRUE(SDL_RectEquals(&parts[0], &first));
    EXPECT_EQ(sdl::FirstShown(list, parts[0]), 1u) << "drawing there starts at the cover";
    long covered = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        covered += long(parts[i].w) * parts[i].h;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(SDL_HasIntersection(&parts[i], &parts[j])) << i << " and " << j << " overlap";
        }
        SDL_Rect inside;
        EXPECT_TRUE(SDL_IntersectRect(&parts[i], &area, &inside) && SDL_RectEquals(&inside, &parts[i]));
    }
    // Together with the checks in the loop this proves an exact tiling: parts that stay inside the
    // area, do not overlap and add up to its 65536 pixels can leave no gap.
    EXPECT_EQ(covered, 256L * 256L);
    // A fractional cover is trusted only well inside its edges.
    list.ops[1] = Copy(opaque, {40.5f, 50, 100, 120});
    parts = sdl::SplitAtCover(list, area);
    // The cover spans x 40.5 to 140.5 and y 50 to 170. Rounded inwards and drawn in by two pixels
    // a side, that is x 43 to 138 and y 52 to 168, hence 95 x 116.
    SDL_Rect shrunk{43, 52, 95, 116};
    EXPECT_TRUE(SDL_RectEquals(&parts[0], &shrunk));
    // Inside the cover, or with no opaque picture reaching in, the area stays whole.
    const SDL_Rect within{60, 60, 70, 70};
    // This area, 60 to 130 on both axes, lies inside even the shrunken cover, so there is nothing
    // to cut off.
    EXPECT_EQ(sdl::SplitAtCover(list, within).size(), 1u);
    list.ops = {Copy(blended, {0, 0, 256, 256})};
    EXPECT_EQ(sdl::SplitAtCover(list, area).size(), 1u);
}

// One copy and the area it is cut to. `margin` is counted in source texels, not target pixels, and
// `expectedSrc` is not looked at when `kept` is false.
struct CropCase {
    const char* name;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Rect area;
    int margin;
    bool kept;
    SDL_Rect expectedSrc;
};

class CropCopyTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropCopyTest, CutsTheSourceAndKeepsTheScale) {
    const CropCase& c = GetParam();
    SDL_Rect src{};
    SDL_FRect dst{};
    // A fatal check, because the outputs are compared below on the strength of this result. A
    // dropped copy has no cut to compare.
    ASSERT_EQ(sdl::CropCopy(c.src, c.dst, c.area, c.margin, src, dst), c.kept);
    if (!c.kept) {
        return;
    }
    EXPECT_TRUE(SDL_RectEquals(&src, &c.expectedSrc))
        << src.x << "," << src.y << " " << src.w << "x" << src.h;
    // The same texel lands on the same pixel as before the cut.
    float sx = c.dst.w / float(c.src.w), sy = c.dst.h / float(c.src.h);
    EXPECT_NEAR(dst.w / float(src.w), sx, 1e-4f);
    EXPECT_NEAR(dst.h / float(src.h), sy, 1e-4f);
    EXPECT_NEAR(dst.x, c.dst.x + float(src.x - c.src.x) * sx, 1e-3f);
    EXPECT_NEAR(dst.y, c.dst.y + float(src.y - c.src.y) * sy, 1e-3f);
    // The area is still covered wherever the picture was.
    EXPECT_LE(dst.x, std::max(c.dst.x, float(c.area.x)));
    // These are inequalities because the cut falls on whole texels and may reach past the area by
    // part of one. In the first case below the cut picture starts at x = -0.5, not 0.
    EXPECT_GE(dst.x + dst.w, std::min(c.dst.x + c.dst.w, float(c.area.x + c.area.w)));
}

// In the first case the scale is 300 / 200 = 1.5 pixels a texel. The area's left edge is texel 50
// / 1.5 = 33.3, rounded down to 33, and its right edge is texel 100, so the width is 67. A margin
// of 1 widens that to 32 through 101, which is 69. In the fourth case half of a 20-texel part is
// visible, so the cut starts at 40 + 10 = 50 and stops at the part's own edge, 60. The names
// become test names, so they hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Copies, CropCopyTest,
    ::testing::Values(
        CropCase{"ABackdropLargerThanTheScreenIsCutToIt",
                 {0, 0, 200, 400},
                 {-50, -100, 300, 600},
                 {0, 0, 100, 200},
                 0,
                 true,
                 {33, 66, 67, 134}},
        CropCase{"AMarginKeepsANeighbourTexelEachSide",
                 {0, 0, 200, 400},
                 {-50, -100, 300, 600},
                 {0, 0, 100, 200},
                 1,
                 true,
                 {32, 65, 69, 136}},
        CropCase{"TheMarginStopsAtThePicturesEdge",
                 {0, 0, 100, 100},
                 {0, 0, 100, 100},
                 {0, 0, 50, 50},
                 1,
                 true,
                 {0, 0, 51, 51}},
        CropCase{"APartOfATextureStaysWithinThatPart",
                 {40, 0, 20, 20},
                 {0, 0, 40, 40},
                 {20, 0, 40, 40},
                 0,
                 true,
                 {50, 0, 10, 20}},
        CropCase{
            "ACopyBesideTheAreaIsDropped", {0, 0, 10, 10}, {200, 0, 10, 10}, {0, 0, 100, 100}, 1, false, {}}),
    [](const ::testing::TestParamInfo<CropCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
