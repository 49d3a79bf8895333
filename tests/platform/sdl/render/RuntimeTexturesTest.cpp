// Pictures made at run time (video frames): kept at the size they are drawn for the software renderer, the
// same picture SDL's own scaling gives; redrawn only when a new frame arrives.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/render/DisplayList.h"
#include "platform/sdl/render/Painter.h"
#include "platform/sdl/render/RuntimeTextures.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

constexpr int kWidth = 160, kHeight = 120;

// A smooth diagonal ramp with a sharp bar across it, so both the scaling and a misplaced row show.
std::shared_ptr<Texture2D> Frame(int width, int height, uint8_t bar) {
    auto picture = std::make_shared<Texture2D>();
    picture->width = width;
    picture->height = height;
    picture->rgb.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &picture->rgb[(size_t(y) * width + x) * 3];
            bool inBar = y >= height / 3 && y < height / 2;
            p[0] = uint8_t(x * 255 / width);
            p[1] = inBar ? bar : uint8_t(y * 255 / height);
            p[2] = 90;
        }
    }
    return picture;
}

class RuntimeTexturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // The picture drawn over the whole target, from a copy `textures` keeps for it.
    SDL_Surface* Draw(sdl::RuntimeTextures& textures, const std::shared_ptr<Texture2D>& picture) {
        SDL_Texture* texture = textures.Get(picture, kWidth, kHeight);
        EXPECT_NE(texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        return SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_RGB888, 0);
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(RuntimeTexturesTest, AFrameKeptAtItsDrawnSizeLooksAsSdlScalesIt) {
    auto picture = Frame(54, 96, 250);
    sdl::RuntimeTextures bySdl(renderer);
    sdl::RuntimeTextures exact(renderer);
    exact.SetExactSizes(true);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Surface* expected = Draw(bySdl, picture);
    SDL_Surface* kept = Draw(exact, picture);
    int w = 0, h = 0;
    SDL_QueryTexture(exact.Get(picture, kWidth, kHeight), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += !test::Near(test::PixelAt(kept, x, y), test::PixelAt(expected, x, y), 24);
        }
    }
    // Both filter between the same texels; a pixel or so of the bar's edges may round apart.
    EXPECT_LT(differing, kWidth) << differing << " pixels differ";
    SDL_FreeSurface(expected);
    SDL_FreeSurface(kept);
}

TEST_F(RuntimeTexturesTest, OnlyANewFrameCountsAsAChangedPicture) {
    sdl::Painter painter(renderer);
    sdl::RuntimeTextures textures(renderer);
    textures.SetExactSizes(true);
    int changes = 0;
    textures.changed = [&](SDL_Texture* texture) {
        ++changes;
        painter.Forget(texture);
    };
    auto picture = Frame(54, 96, 250);
    auto drawn = [&] {
        SDL_Texture* texture = textures.Get(picture, kWidth, kHeight);
        painter.Quad(texture, {{{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}}, Color::White());
        sdl::DisplayList frame;
        painter.TakeFrame(frame);
        EXPECT_EQ(frame.ops.size(), 1u);
        return frame.ops.empty() ? 0 : frame.ops[0].hash;
    };
    uint64_t first = drawn();
    EXPECT_EQ(drawn(), first) << "the same frame drawn again is the same call";
    int before = changes;
    picture->rgb = Frame(54, 96, 10)->rgb;
    ++picture->version;
    uint64_t next = drawn();
    EXPECT_NE(next, first) << "a new frame is a new picture";
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(drawn(), next);
}

}  // namespace
}  // namespace zx
