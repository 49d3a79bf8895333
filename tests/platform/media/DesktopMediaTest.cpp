// The desktop's media back ends on media the project makes: stb pictures within their limits and
// FFmpeg videos that prepare, report their length and move their texture on while playing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MediaMaker.h"
#include "common/RunZorvex.h"
#include "platform/media/desktop/FfmpegVideoPlayer.h"
#include "platform/media/desktop/StbPictureDecoder.h"

namespace zx {
namespace {

// Feeds the desktop decoder and video player with media generated in the test, so their size,
// colour and length are known beforehand. Pictures go straight from memory to the decoder, which
// returns a texture or gives a reason. Videos are first written to a temporary folder because the
// player opens them by path; it is then prepared, started and moved on by hand through Update.
TEST(StbPicture, DecodesAPngIntoRgbOfItsOwnSize) {
    StbPictureDecoder decoder;
    std::string why;
    auto texture = decoder.Decode(promo::MakePicture(40, 24, {10, 200, 30}), {}, &why);
    ASSERT_TRUE(texture) << why;
    EXPECT_EQ(texture->width, 40);
    EXPECT_EQ(texture->height, 24);
    // Three bytes to a pixel with no padding and no alpha: 40 * 24 * 3 = 2880.
    EXPECT_EQ(texture->rgb.size(), 40u * 24 * 3);
    // The last pixel, in red, green, blue order.
    EXPECT_EQ(texture->rgb[texture->rgb.size() - 3], 10);
    // Red and blue differ in the picture, so a swapped channel order would give 30, 200, 10 and
    // fail.
    EXPECT_EQ(texture->rgb[texture->rgb.size() - 2], 200);
    EXPECT_EQ(texture->rgb[texture->rgb.size() - 1], 30);
}

TEST(StbPicture, ScalesDownIntoTheBoxItIsDrawnInKeepingItsShape) {
    StbPictureDecoder decoder;
    std::string why;
    PictureLimits limits;
    limits.fitWidth = 100;
    limits.fitHeight = 100;
    auto wide = decoder.Decode(promo::MakePicture(400, 200, {10, 200, 30}), limits, &why);
    ASSERT_TRUE(wide) << why;
    EXPECT_EQ(wide->width, 100);
    EXPECT_EQ(wide->height, 50);
    EXPECT_EQ(wide->rgb.size(), 100u * 50 * 3);
    auto small = decoder.Decode(promo::MakePicture(40, 24, {10, 200, 30}), limits, &why);
    ASSERT_TRUE(small) << why;
    EXPECT_EQ(small->width, 40) << "a smaller picture is never scaled up";
}

// A PNG whose image data chunk claims far more bytes than the file holds.
std::string PngWithALyingChunk() {
    std::string png = promo::MakePicture(40, 24, {1, 2, 3});
    size_t idat = png.find("IDAT");
    png.replace(idat - 4, 4, std::string("\x7f\xff\xff\xf0", 4));
    return png;
}

// The limits hold the largest byte count first and the largest side in pixels second. Empty braces
// keep the defaults.
struct RefusedCase {
    const char* name;
    std::string bytes;
    PictureLimits limits;
};

class StbPictureRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StbPictureRefuses, WithAReason) {
    StbPictureDecoder decoder;
    std::string why;
    EXPECT_FALSE(decoder.Decode(GetParam().bytes, GetParam().limits, &why));
    EXPECT_FALSE(why.empty());
}

// Each case breaks one rule alone: the 300-pixel picture is within its byte limit, and the
// 64-pixel one is within its side limit. The cut at 40 bytes keeps the 8-byte signature and the
// 25-byte header chunk, so the size is readable but the pixels are missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StbPictureRefuses,
    ::testing::Values(
        RefusedCase{"NotAPicture", "<html>404</html>", {}},
        RefusedCase{"WiderThanTheLimit", promo::MakePicture(300, 10, {1, 2, 3}), {1 << 20, 256}},
        RefusedCase{"MoreBytesThanTheLimit", promo::MakePicture(64, 64, {1, 2, 3}), {100, 2048}},
        RefusedCase{"CutOffPng", promo::MakePicture(64, 64, {1, 2, 3}).substr(0, 40), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused before stb reads it: stb would first reserve the two gigabytes the chunk claims.
TEST(StbPicture, APngChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    StbPictureDecoder decoder;
    std::string why;
    EXPECT_FALSE(decoder.Decode(PngWithALyingChunk(), {}, &why));
    EXPECT_EQ(why, "a PNG chunk runs past the end of the file");
}

class FfmpegPlayer : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string Write(const std::string& name, const std::string& bytes) {
        test::WriteFile(dir.File(name), bytes);
        return dir.File(name);
    }
    // Frames at the window's pace while the player's thread opens the file; whether it came to an end
    // (prepared or failed) within a generous while.
    static bool Settle(FfmpegVideoPlayer& player) {
        for (int frame = 0; frame < 600 && !player.isPrepared() && !player.failed(); ++frame) {
            Frame(player);
        }
        return player.isPrepared() || player.failed();
    }
    static void Frame(FfmpegVideoPlayer& player) {
        player.Update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    static std::string Video(int width, int height, double seconds, int fps, double startSeconds = 0) {
        std::string why;
        std::string video = promo::MakeVideo(width, height, seconds, fps, {30, 60, 200}, &why, startSeconds);
        EXPECT_FALSE(video.empty()) << why;
        return video;
    }
};

TEST_F(FfmpegPlayer, PreparesPlaysAndLoops) {
    FfmpegVideoPlayer player;
    player.url = Write("v.mp4", Video(96, 64, 1, 10));
    player.Prepare();
    ASSERT_TRUE(Settle(player));
    ASSERT_TRUE(player.isPrepared());
    EXPECT_NEAR(player.length(), 1.0, 0.15);
    EXPECT_EQ(player.targetTexture->width, 96);
    EXPECT_EQ(player.targetTexture->height, 64);
    player.Play();
    uint64_t before = player.targetTexture->version;
    for (int frame = 0; frame < 150; ++frame) {
        Frame(player);
    }
    EXPECT_TRUE(player.isPlaying()) << "a looping video keeps playing past its end";
    EXPECT_GT(player.targetTexture->version, before + 10);
}

TEST_F(FfmpegPlayer, ACutOffFileFailsToPrepare) {
    std::string video = Video(96, 64, 1, 10);
    FfmpegVideoPlayer player;
    player.url = Write("cut.mp4", video.substr(0, video.size() / 3));
    player.Prepare();
    ASSERT_TRUE(Settle(player));
    EXPECT_FALSE(player.isPrepared());
    EXPECT_TRUE(player.failed());
}

// A remuxed file's first timestamp is seldom 0; here it is 100 s. Its frames follow one another at once.
TEST_F(FfmpegPlayer, AVideoWhoseTimestampsStartLatePlaysFromItsFirstFrame) {
    FfmpegVideoPlayer player;
    player.url = Write("late.mp4", Video(96, 64, 2, 10, 100));
    player.Prepare();
    ASSERT_TRUE(Settle(player));
    ASSERT_TRUE(player.isPrepared());
    player.Play();
    uint64_t before = player.targetTexture->version;
    for (int frame = 0; frame < 60; ++frame) {
        Frame(player);
    }
    EXPECT_GE(player.targetTexture->version, before + 7) << "a second at 10 frames a second";
}

// Larger than 4K: refused before a frame is decoded, and the main loop never waits for it.
TEST_F(FfmpegPlayer, AVideoLargerThanAViewShowsIsRefused) {
    FfmpegVideoPlayer player;
    player.url = Write("huge.mp4", Video(4096, 2304, 0.1, 10));
    player.Prepare();
    ASSERT_TRUE(Settle(player));
    EXPECT_TRUE(player.failed());
}

TEST_F(FfmpegPlayer, A4kVideoPlaysScaledToTheLargestSideAViewShows) {
    FfmpegVideoPlayer player;
    player.url = Write("uhd.mp4", Video(3840, 2160, 0.5, 10));
    player.Prepare();
    ASSERT_TRUE(Settle(player));
    ASSERT_TRUE(player.isPrepared());
    EXPECT_EQ(player.targetTexture->width, FfmpegVideoPlayer::kMaxSide);
    EXPECT_EQ(player.targetTexture->height, FfmpegVideoPlayer::kMaxSide * 2160 / 3840);
}

}  // namespace
}  // namespace zx
