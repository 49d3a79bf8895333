// Rasterised art kept on disk: read back the same, missed for other art or sizes and for damaged files, and
// used by the art library when a screen's pictures are made together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SdlTestSupport.h"
#include "core/DataPath.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/ArtLibrary.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// Only the upper half is painted. At 20 by 20 that gives ten red rows over ten empty ones, so a
// picture read back upside down or shifted would not match.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="5" fill="#F00"/></svg>)";

class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/zorvex-artcache-XXXXXX";
        folder = mkdtemp(name);
        pixels = sdl::ArtLibrary::RasteriseWhole(kSvg, 20, 20);
        ASSERT_NE(pixels, nullptr);
    }
    void TearDown() override {
        // Also runs when SetUp has failed; SDL_FreeSurface accepts null.
        SDL_FreeSurface(pixels);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string folder;
    SDL_Surface* pixels = nullptr;
};

TEST_F(ArtCacheTest, StoredPixelsReadBackTheSame) {
    sdl::ArtCache cache(folder);
    cache.Store(kSvg, 20, 20, *pixels);
    // Load hands over a new surface that the caller has to free.
    SDL_Surface* back = cache.Load(kSvg, 20, 20);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, pixels->w);
    ASSERT_EQ(back->h, pixels->h);
    for (int y = 0; y < back->h; ++y) {
        for (int x = 0; x < back->w; ++x) {
            // Colours must be equal with no tolerance, since storing is not meant to lose
            // anything.
            test::Rgb a = test::PixelAt(pixels, x, y), b = test::PixelAt(back, x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    }
    SDL_FreeSurface(back);
}

TEST_F(ArtCacheTest, OtherArtOtherSizesAndDamagedFilesAreMissed) {
    sdl::ArtCache cache(folder);
    cache.Store(kSvg, 20, 20, *pixels);
    EXPECT_EQ(cache.Load(kSvg, 21, 20), nullptr);
    std::string changed = kSvg;
    // The new text has the same length and the same picture size, so only a key that depends on
    // the content can tell the two apart.
    changed.replace(changed.find("#F00"), 4, "#0F0");
    EXPECT_EQ(cache.Load(changed, 20, 20), nullptr);
    // Done last, because it ruins the entry the earlier checks were made against. 40 bytes cannot
    // hold the 400 pixels of a 20 by 20 picture.
    fs::resize_file(cache.PathFor(kSvg, 20, 20), 40);
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr) << "a file cut short is not half a picture";
}

TEST_F(ArtCacheTest, WithoutAFolderNothingIsKept) {
    // A cache made without a folder is switched off: Store does nothing and Load misses.
    sdl::ArtCache cache;
    cache.Store(kSvg, 20, 20, *pixels);
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ArtCacheTest, PicturesMadeTogetherAreKeptForTheNextRun) {
    SetDataRoot(test::FixtureRoot());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        // The inner scope destroys the library before the renderer it was given.
        sdl::ArtLibrary art(renderer);
        art.SetCache(sdl::ArtCache(folder));
        art.SetDeferring(true);
        // While deferring, Get only notes the wish and returns null. RasteriseDeferred then makes
        // the noted pictures, and the same Get finds one.
        EXPECT_EQ(art.Get("red", 100), nullptr);
        art.SetDeferring(false);
        art.RasteriseDeferred();
        EXPECT_NE(art.Get("red", 100), nullptr);
    }
    EXPECT_FALSE(fs::is_empty(folder));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    // The data root is shared by the whole process, so it is put back for later tests.
    SetDataRoot("");
}

}  // namespace
}  // namespace zx
