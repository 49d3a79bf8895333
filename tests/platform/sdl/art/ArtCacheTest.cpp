// Rasterised art kept on disk: read back the same, missed for other art or sizes and for damaged files, used
// by the art library when a screen's pictures are made together, and kept to a size, the longest unread
// going first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "platform/sdl/art/ArtCache.h"
#include "platform/sdl/art/ArtLibrary.h"
#include "tests/common/RunZorvex.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="5" fill="#F00"/></svg>)";

class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/zorvex-artcache-XXXXXX";
        folder = mkdtemp(name);
        pixels = sdl::ArtLibrary::RasteriseWhole(kSvg, 20, 20);
        ASSERT_NE(pixels, nullptr);
    }
    void TearDown() override {
        SDL_FreeSurface(pixels);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A file of `bytes` (sparse: no disk is used for it) in the folder, last touched `hoursAgo` hours ago.
    std::string AgedFile(const std::string& name, uintmax_t bytes, int hoursAgo) const {
        std::string path = folder + "/" + name;
        std::ofstream(path).put('x');
        fs::resize_file(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
        return path;
    }

    // A screen's pictures asked for while deferring, made together with the folder as the art library's
    // cache, then there.
    void MakeAScreensPicturesTogether() const {
        SetDataRoot(test::FixtureRoot());
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        {
            sdl::ArtLibrary art(renderer);
            art.SetCache(sdl::ArtCache(folder));
            art.SetDeferring(true);
            EXPECT_EQ(art.Get("red", 100), nullptr);
            art.SetDeferring(false);
            art.RasteriseDeferred();
            EXPECT_NE(art.Get("red", 100), nullptr);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        SetDataRoot("");
    }

    // Stores the picture at `side`, its file last touched `hoursAgo` hours ago; returns the file.
    std::string KeepAged(const sdl::ArtCache& cache, int side, int hoursAgo) const {
        EXPECT_TRUE(cache.Store(kSvg, side, side, *pixels));
        std::string path = cache.PathFor(kSvg, side, side);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
        return path;
    }

    std::string folder;
    SDL_Surface* pixels = nullptr;
};

TEST_F(ArtCacheTest, StoredPixelsReadBackTheSame) {
    sdl::ArtCache cache(folder);
    cache.Store(kSvg, 20, 20, *pixels);
    SDL_Surface* back = cache.Load(kSvg, 20, 20);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, pixels->w);
    ASSERT_EQ(back->h, pixels->h);
    for (int y = 0; y < back->h; ++y) {
        for (int x = 0; x < back->w; ++x) {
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
    changed.replace(changed.find("#F00"), 4, "#0F0");
    EXPECT_EQ(cache.Load(changed, 20, 20), nullptr);
    fs::resize_file(cache.PathFor(kSvg, 20, 20), 40);
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr) << "a file cut short is not half a picture";
}

// The header is checked against the file's size before anything is allocated for it: a file that holds
// more or less than its header says, or claims the largest picture in a few bytes, is missed.
TEST_F(ArtCacheTest, AFileWhoseSizeDisagreesWithItsHeaderIsMissed) {
    sdl::ArtCache cache(folder);
    ASSERT_TRUE(cache.Store(kSvg, 20, 20, *pixels));
    std::string path = cache.PathFor(kSvg, 20, 20);
    std::string whole = test::ReadFile(path);
    test::WriteFile(path, whole + "extra");
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr) << "bytes past the picture";
    std::string huge = whole.substr(0, 20);
    int32_t side = 4096;
    huge.replace(4, 4, reinterpret_cast<const char*>(&side), 4);
    huge.replace(8, 4, reinterpret_cast<const char*>(&side), 4);
    test::WriteFile(path, huge + std::string(64, '\0'));
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr) << "a 4096 x 4096 header on 84 bytes";
    test::WriteFile(path, whole);
    SDL_Surface* back = cache.Load(kSvg, 20, 20);
    EXPECT_NE(back, nullptr) << "the file as stored";
    SDL_FreeSurface(back);
}

TEST_F(ArtCacheTest, WithoutAFolderNothingIsKept) {
    sdl::ArtCache cache;
    cache.Store(kSvg, 20, 20, *pixels);
    EXPECT_EQ(cache.Load(kSvg, 20, 20), nullptr);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ArtCacheTest, PicturesMadeTogetherAreKeptForTheNextRun) {
    MakeAScreensPicturesTogether();
    EXPECT_FALSE(fs::is_empty(folder));
}

TEST_F(ArtCacheTest, PruningRemovesTheLongestUnreadUntilTheRestFitAndAReadCountsAsUse) {
    sdl::ArtCache cache(folder);
    std::vector<std::string> files;
    for (int side = 20; side < 24; ++side) {
        files.push_back(KeepAged(cache, side, 30 - side));  // 20 is the oldest, 23 the newest
    }
    uintmax_t each = fs::file_size(files[0]);
    SDL_Surface* read = cache.Load(kSvg, 20, 20);
    ASSERT_NE(read, nullptr);
    SDL_FreeSurface(read);

    cache.Prune(2 * each);
    EXPECT_TRUE(fs::exists(files[0])) << "read just now";
    EXPECT_FALSE(fs::exists(files[1]));
    EXPECT_FALSE(fs::exists(files[2]));
    EXPECT_TRUE(fs::exists(files[3]));

    cache.Prune(2 * each);
    EXPECT_TRUE(fs::exists(files[0]) && fs::exists(files[3])) << "already within its size";
}

TEST_F(ArtCacheTest, PruningClearsAbandonedWritesButNotOnesUnderWayNorOtherFiles) {
    sdl::ArtCache cache(folder);
    std::string abandoned = AgedFile("0123456789abcdef-20x20.px.tmp-41-7", 1, 5);
    std::string underWay = AgedFile("0123456789abcdef-21x21.px.tmp-42-7", 1, 0);
    std::string other = AgedFile("notes.txt", 1, 500);
    cache.Prune(0);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(underWay));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(ArtCacheTest, ARunThatAddsPicturesKeepsTheFolderToItsSize) {
    // An old picture as large as the whole allowance.
    std::string old = AgedFile("00000000000000aa-4000x4000.px", sdl::ArtCache::kMostBytes, 24 * 90);

    MakeAScreensPicturesTogether();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::is_empty(folder)) << "the picture just made is kept";
}

}  // namespace
}  // namespace zx
