// Turned pictures drawn straight into a surface against the same quads through SDL's software triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl/render/Painter.h"
#include "platform/sdl/render/SoftwareQuads.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

// Draws shapes straight into a surface and checks the pixels, either against the same shape put
// through SDL's software renderer or against values worked out by hand. The comparisons with SDL
// fill two equal surfaces with grey, draw once into each, then count two things: pixels that
// differ, and pixels the direct drawing covered, so that a call drawing nothing cannot pass. SDL
// queues its calls, so the renderer is flushed before its surface is read. The shading and seam
// tests need no SDL drawing, since the expected colour of a pixel follows from the texels or the
// blend.
constexpr int kSide = 120;

// Four coloured quarters, so a turn or a mirror shows.
SDL_Surface* Quarters(Uint8 alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Left of x = 20 is red over green, right of it blue over yellow. No two quarters
            // share a colour, so each turn or mirror gives a different layout.
            Uint32 c = x < 20 ? (y < 20 ? SDL_MapRGBA(s->format, 255, 0, 0, alpha)
                                        : SDL_MapRGBA(s->format, 0, 255, 0, alpha))
                              : (y < 20 ? SDL_MapRGBA(s->format, 0, 0, 255, alpha)
                                        : SDL_MapRGBA(s->format, 255, 255, 0, alpha));
            // The pitch is in bytes and may include padding, so a row's start comes from pitch / 4
            // and not from the width of 40.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
        }
    }
    return s;
}

// The picture is 40 pixels a side before `scale`. `alpha` is stored in its texels and `tintAlpha`
// in the colour it is drawn with, so the two ways of fading are tried apart.
struct TurnCase {
    const char* name;
    float degrees, scale;
    bool mirrored;
    Uint8 alpha, tintAlpha;
};

class SoftwareQuadsTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SoftwareQuadsTest, DrawsWhatSdlsTrianglesDraw) {
    const TurnCase& c = GetParam();
    SDL_Surface* picture = Quarters(c.alpha);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    // Both surfaces start at the same grey, which see-through pixels blend with and which marks a
    // pixel as not covered.
    SDL_FillRect(bySdl, nullptr, SDL_MapRGB(bySdl->format, 90, 90, 90));
    SDL_FillRect(direct, nullptr, SDL_MapRGB(direct->format, 90, 90, 90));

    // Half the drawn side: a scale of 1.5 gives 30, so the square reaches from -30 to 30 around
    // the centre at (60, 60) before it is turned.
    float a = c.degrees * 3.14159265f / 180, half = 40 * c.scale / 2;
    auto at = [&](float x, float y) {
        // Mirroring comes before the turn, so it flips the picture's own left and right. At 90
        // degrees and scale 1 without it, the corner (-20, -20) lands at (80, 40): y points down,
        // so the turn is clockwise on screen.
        x = c.mirrored ? -x : x;
        return SDL_FPoint{60 + x * std::cos(a) - y * std::sin(a), 60 + x * std::sin(a) + y * std::cos(a)};
    };
    SDL_FPoint corners[4] = {at(-half, -half), at(half, -half), at(half, half), at(-half, half)};
    SDL_Color tint{255, 255, 255, c.tintAlpha};

    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i], tint, {uvs[i][0], uvs[i][1]}};
    }
    // The two triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    SDL_RenderFlush(renderer);

    // Three corners fix a parallelogram: the picture's top left, top right and bottom left. The
    // fourth is the second plus the third less the first, so it is not passed.
    SDL_FPoint three[3] = {corners[0], corners[1], corners[3]};
    const float uv[4] = {0, 0, 1, 1};
    sdl::DrawParallelogram(*picture, three, uv, tint, *direct, {0, 0, kSide, kSide});

    // The limit on differing pixels grows with the outline, not the area: 8 * 40 * scale is two
    // pixels for each pixel of the four sides. At a scale of 1.5 that is 480 of about 3600 drawn.
    int differing = 0, covered = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            test::Rgb p = test::PixelAt(bySdl, x, y), q = test::PixelAt(direct, x, y);
            differing += !test::Near(p, q, 12);
            covered += !test::Near(q, {90, 90, 90}, 4);
        }
    }
    // Only pixels on the edges, where the two sample at slightly different points, may differ.
    EXPECT_LT(differing, int(8 * 40 * c.scale)) << differing;
    // At least four fifths of the ideal area must have changed from grey, 2880 of 3600 pixels at a
    // scale of 1.5.
    EXPECT_GT(covered, int(0.8f * 40 * 40 * c.scale * c.scale));
    // The texture goes before its renderer, since destroying a renderer frees its textures too,
    // and the renderer goes before the surface it draws into.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(direct);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Turns, SoftwareQuadsTest,
                         ::testing::Values(TurnCase{"SlightlyTurnedOpaque", 7, 1.5f, false, 255, 255},
                                           TurnCase{"QuarterTurnAtItsOwnSize", 90, 1, false, 255, 255},
                                           TurnCase{"TurnedAndMirrored", 33, 2, true, 255, 255},
                                           TurnCase{"SeeThroughPicture", 150, 1.8f, false, 128, 255},
                                           TurnCase{"FadedByItsTint", 60, 2.2f, false, 255, 100}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             // GoogleTest builds the test's name from this, so each case needs a
                             // distinct name of letters and digits.
                             return std::string(info.param.name);
                         });

// Opaque shading (a ramp across eight texels) scaled ten times upright: every pixel is the mix of its two
// nearest texels by distance, in a target that orders its channels as the picture does and in one that
// does not, and under a tint.
struct ShadingCase {
    const char* name;
    Uint32 targetFormat;
    SDL_Color tint;
};

class SoftwareShadingTest : public ::testing::TestWithParam<ShadingCase> {};

TEST_P(SoftwareShadingTest, EachPixelMixesItsTwoNearestTexelsByDistance) {
    const ShadingCase& c = GetParam();
    constexpr int kTexels = 8, kScale = 10;
    SDL_Surface* ramp = SDL_CreateRGBSurfaceWithFormat(0, kTexels, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Red climbs from 0 to 210 while green falls from 250 to 75, so swapped channels or a reversed
    // ramp show, and no value leaves a byte's range.
    auto red = [](int i) { return 30 * i; };
    auto green = [](int i) { return 250 - 25 * i; };
    // Both rows hold the same ramp, so mixing between rows cannot change a colour and the test
    // sees the horizontal mix alone.
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < kTexels; ++i) {
            static_cast<Uint32*>(ramp->pixels)[y * (ramp->pitch / 4) + i] =
                SDL_MapRGBA(ramp->format, Uint8(red(i)), Uint8(green(i)), 77, 255);
        }
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, 40, 32, c.targetFormat);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 9, 9, 9));
    const SDL_FPoint corners[3] = {{0, 0}, {float(kTexels * kScale), 0}, {0, 2 * kScale}};
    const float uv[4] = {0, 0, 1, 1};
    sdl::DrawParallelogram(*ramp, corners, uv, c.tint, *target, {0, 0, kSide, 40});

    for (int x = 0; x < kTexels * kScale; ++x) {
        // Turns a pixel's centre into a position measured between texel centres. For x = 12 it is
        // 1.25 - 0.5 = 0.75: texels 0 and 1 with a weight of 0.75 on the second, so an untinted
        // red of 22.5. For x = 3 it is -0.15, and the clamps leave texel 0 alone.
        float at = (float(x) + 0.5f) / kScale - 0.5f;
        int left = std::clamp(int(std::floor(at)), 0, kTexels - 1), right = std::min(left + 1, kTexels - 1);
        float w = std::clamp(at - float(left), 0.0f, 1.0f);
        // The tint multiplies after the mix: a red of 22.5 under a tint of 200 becomes about 17.6.
        auto mix = [&](auto channel, Uint8 tint) {
            return (float(channel(left)) * (1 - w) + float(channel(right)) * w) * float(tint) / 255;
        };
        test::Rgb p = test::PixelAt(target, x, kScale);
        EXPECT_NEAR(p.r, mix(red, c.tint.r), 1.5) << x;
        EXPECT_NEAR(p.g, mix(green, c.tint.g), 1.5) << x;
        EXPECT_NEAR(p.b, 77 * c.tint.b / 255.0f, 1.5) << x;
    }
    // Column 81 lies just past the picture's 80 columns and must keep the background exactly,
    // hence the tolerance of 0.
    test::Rgb outside = test::PixelAt(target, kTexels * kScale + 1, kScale);
    EXPECT_TRUE(test::Near(outside, {9, 9, 9}, 0));
    SDL_FreeSurface(target);
    SDL_FreeSurface(ramp);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SoftwareShadingTest,
    ::testing::Values(ShadingCase{"ChannelsInThePicturesOrder", SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 255}},
                      ShadingCase{"ChannelsInTheWindowsOrder", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}},
                      ShadingCase{"Tinted", SDL_PIXELFORMAT_ARGB8888, {200, 120, 255, 255}}),
    [](const ::testing::TestParamInfo<ShadingCase>& info) { return std::string(info.param.name); });

// A see-through square split along its diagonal, every way round: each pixel inside is blended once,
// so the diagonal shows no seam and no gap.
TEST(SoftwareTrianglesTest, TwoHalvesOfASeeThroughSquareShowNoSeam) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    // Over black, one blend of this white gives 128. A pixel blended twice would reach about 192
    // and one left out would stay 0, so a fault on the diagonal stands well clear of the tolerance
    // of 1.
    const SDL_Color half{255, 255, 255, 128};
    // Fractional, uneven corners make the edges cross pixels at varied positions instead of
    // running along the pixel grid.
    const SDL_FPoint corners[4] = {{10.3f, 10.7f}, {100.2f, 12.1f}, {98.6f, 101.4f}, {9.5f, 99.8f}};
    for (int order = 0; order < 2; ++order) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        auto vertex = [&](int i) { return SDL_Vertex{corners[i], half, {0, 0}}; };
        // Clockwise and anticlockwise windings of the two halves.
        SDL_Vertex first[3] = {vertex(0), vertex(1), vertex(2)};
        SDL_Vertex second[3] = {vertex(0), vertex(2), vertex(3)};
        if (order == 1) {
            // Reversing the first half makes both halves run along the shared diagonal in the same
            // direction; unswapped, they run along it in opposite directions. The rule for which
            // half owns a pixel on the edge has to hold for both.
            std::swap(first[1], first[2]);
        }
        // No picture is given, so the triangle takes its colour from the vertices alone.
        sdl::DrawTriangle(nullptr, first, *target, {0, 0, kSide, kSide});
        sdl::DrawTriangle(nullptr, second, *target, {0, 0, kSide, kSide});
        // Rows and columns 20 to 89 lie inside the outline, so the outer edges do not enter into
        // it while the diagonal still crosses the checked block.
        for (int y = 20; y < 90; ++y) {
            for (int x = 20; x < 90; ++x) {
                test::Rgb p = test::PixelAt(target, x, y);
                ASSERT_NEAR(p.r, 128, 1) << x << "," << y << " order " << order;
            }
        }
    }
    SDL_FreeSurface(target);
}

// A road as the painter builds it (faded edges, round ends on the disc picture) drawn triangle by triangle
// against SDL's own triangles.
TEST(SoftwareTrianglesTest, ARoadDrawsAsSdlsTrianglesDrawIt) {
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(bySdl, nullptr, SDL_MapRGB(bySdl->format, 90, 90, 90));
    SDL_FillRect(direct, nullptr, SDL_MapRGB(direct->format, 90, 90, 90));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
    sdl::Painter painter(renderer);
    painter.Polyline({{10, 20}, {60, 100}, {110, 30}}, 14, {0.9f, 0.8f, 0.5f, 1});
    sdl::DisplayList list;
    painter.TakeFrame(list);
    // The whole road has to arrive as a single call, because just `ops[0]` is handed to the direct
    // drawing below, while the replay goes through the full list.
    ASSERT_EQ(list.ops.size(), 1u);
    sdl::Replay(renderer, list);
    SDL_RenderFlush(renderer);
    sdl::SoftwareTarget target;
    target.surface = direct;
    target.viewport = {0, 0, kSide, kSide};
    // The list names its pictures by SDL texture; the direct drawing reads texels, so the painter
    // supplies the pixels behind each one.
    target.pixelsOf = [&](SDL_Texture* texture) { return painter.PixelsOf(texture); };
    ASSERT_TRUE(sdl::DrawTriangles(list, list.ops[0], target, {0, 0, kSide, kSide}));
    // SDL samples its triangles at pixel corners, half a pixel off the centres OpenGL uses: a pixel matches
    // when SDL drew the same at it or next to it.
    int differing = 0, covered = 0;
    // The outermost pixels are skipped so that the search one pixel around stays inside the
    // surface.
    for (int y = 1; y + 1 < kSide; ++y) {
        for (int x = 1; x + 1 < kSide; ++x) {
            test::Rgb q = test::PixelAt(direct, x, y);
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = test::Near(test::PixelAt(bySdl, x + dx, y + dy), q, 24);
                }
            }
            differing += !near;
            covered += !test::Near(q, {90, 90, 90}, 4);
        }
    }
    // The two stretches are about 94 and 86 pixels long and 14 wide, some 2500 pixels in all, so
    // 2000 shows that the road was really drawn.
    EXPECT_GT(covered, 2000);
    EXPECT_LT(differing, covered / 50) << differing << " of " << covered;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(direct);
    SDL_FreeSurface(bySdl);
}

}  // namespace
}  // namespace zx
