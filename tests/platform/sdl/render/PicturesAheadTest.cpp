// A picture that grows past its texture (a camera closing in, a panel popping up) keeps drawing from the
// texture it has while the larger one is made on a worker, so no frame waits for the rasteriser; one with
// nothing near its size is still waited for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/DataPath.h"
#include "platform/sdl/art/ArtLibrary.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

class PicturesAheadTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDataRoot(test::FixtureRoot()); }
    void TearDown() override {
        art.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SetDataRoot("");
    }

    // Frames that ask for `name` at `pixels`, as the scene's first pass does, until its texture is at
    // least `side` long (or a second has passed); what the last one drew.
    const sdl::ArtLibrary::Texture* DrawUntil(const char* name, float pixels, int side) {
        const sdl::ArtLibrary::Texture* drawn = nullptr;
        for (int frame = 0; frame < 200; ++frame) {
            art->SetDeferring(true);
            drawn = art->Get(name, pixels);
            art->SetDeferring(false);
            EXPECT_FALSE(art->HasDeferred()) << "frame " << frame;
            EXPECT_NE(drawn, nullptr) << "frame " << frame;
            art->EndFrame();
            if (!drawn || std::max(drawn->width, drawn->height) >= side) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return drawn;
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::ArtLibrary> art = std::make_unique<sdl::ArtLibrary>(renderer);
};

TEST_F(PicturesAheadTest, AGrowingPictureDrawsWhatItHasUntilTheLargerTextureIsMade) {
    const sdl::ArtLibrary::Texture* small = art->Get("red", 60);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(std::max(small->width, small->height), 64);
    // Twice the size on the next frame: no wait, the 64-pixel texture stands in, then the 128 arrives.
    art->SetDeferring(true);
    EXPECT_EQ(art->Get("red", 120), small);
    art->SetDeferring(false);
    EXPECT_FALSE(art->HasDeferred());
    const sdl::ArtLibrary::Texture* large = DrawUntil("red", 120, 128);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::max(large->width, large->height), 128);
}

TEST_F(PicturesAheadTest, APicturePreparedAheadIsThereTheFirstTimeTheSceneShowsIt) {
    art->Prepare("blue", 100);
    // A first pass that finds it missing would make the frame wait; once the worker is done it is there.
    const sdl::ArtLibrary::Texture* shown = nullptr;
    for (int frame = 0; frame < 400 && !shown; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        art->SetDeferring(true);
        shown = art->Get("blue", 100);
        art->SetDeferring(false);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::max(shown->width, shown->height), 128);
}

TEST_F(PicturesAheadTest, APictureFarLargerThanAnyTextureItHasIsWaitedFor) {
    ASSERT_NE(art->Get("red", 30), nullptr);
    art->SetDeferring(true);
    EXPECT_EQ(art->Get("red", 500), nullptr);
    art->SetDeferring(false);
    EXPECT_TRUE(art->HasDeferred());
    art->RasteriseDeferred();
    const sdl::ArtLibrary::Texture* made = art->Get("red", 500);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::max(made->width, made->height), 512);
}

}  // namespace
}  // namespace zx
