// The video cache folder: names only from checked package ids, files checked before use, strays evicted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/RunZorvex.h"
#include "services/promo/PromoCache.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// The smallest file the MP4 check accepts: a file-type box then a movie box.
std::string TinyMp4() {
    // The box is 16 bytes: a four-byte size (0x10 is 16), the type and brand text, then four zero
    // bytes. The length is passed explicitly because the text starts with a zero byte, so a plain
    // C string would come out empty. The literal is split after \x10 because a hex escape takes
    // every hex digit that follows and would swallow the f of ftyp.
    std::string ftyp(
        "\0\0\0\x10"
        "ftypisom\0\0\0\0",
        16);
    std::string moov(
        "\0\0\0\x10"
        "moov\0\0\0\0\0\0\0\0",
        16);
    return ftyp + moov;
}

class PromoCacheFolder : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the directory must stay ahead
    // of the path and the cache that depend on it.
    test::TempDir dir;
    std::string folder = dir.File("cache");
    // The first number caps one file and the second caps the folder's total, both in bytes.
    PromoCache cache{folder, 1000, 100};

    void SetUp() override { ASSERT_TRUE(cache.EnsureFolder()); }
    void Write(const std::string& name, const std::string& bytes) {
        test::WriteFile(folder + "/" + name, bytes);
    }
};

TEST_F(PromoCacheFolder, PathsComeOnlyFromValidPackageIds) {
    EXPECT_EQ(cache.PathFor("com.a.b", "Small"), folder + "/com.a.bSmall.mp4");
    EXPECT_EQ(cache.PathFor("com.a.b", "Full"), folder + "/com.a.bFull.mp4");
    EXPECT_EQ(cache.PathFor("../../etc", "Small"), "");
    EXPECT_EQ(cache.PathFor("a/b", "Full"), "");
    // The second argument becomes part of the file name too, so it is checked as strictly as the
    // package id.
    EXPECT_EQ(cache.PathFor("com.a", "../x"), "");
}

TEST_F(PromoCacheFolder, AFileThatIsNoMp4IsDeletedInsteadOfUsed) {
    Write("com.aSmall.mp4", "<html>quota exceeded</html>");
    Write("com.bSmall.mp4", TinyMp4());
    EXPECT_FALSE(cache.IsUsable(folder + "/com.aSmall.mp4"));
    EXPECT_FALSE(fs::exists(folder + "/com.aSmall.mp4"));
    EXPECT_TRUE(cache.IsUsable(folder + "/com.bSmall.mp4"));
}

// What someone else put in the folder under a video's name: a link to a video elsewhere, a named pipe.
TEST_F(PromoCacheFolder, ALinkOrAPipeInAVideosPlaceIsDeletedUnread) {
    test::WriteFile(dir.File("elsewhere.mp4"), TinyMp4());
    fs::create_symlink(dir.File("elsewhere.mp4"), folder + "/com.aSmall.mp4");
    // Opening a pipe that has no writer blocks, so a check that opened the file before looking at
    // its type would hang here.
    ASSERT_EQ(mkfifo((folder + "/com.bSmall.mp4").c_str(), 0644), 0);
    EXPECT_FALSE(cache.IsUsable(folder + "/com.aSmall.mp4"));
    EXPECT_FALSE(cache.IsUsable(folder + "/com.bSmall.mp4"));
    // symlink_status looks at the link itself. A plain exists follows it, and would also report
    // false for a link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/com.aSmall.mp4")));
    // Only the link may go; the video it pointed at must keep its bytes.
    EXPECT_EQ(test::ReadFile(dir.File("elsewhere.mp4")), TinyMp4());
}

TEST_F(PromoCacheFolder, AFileOverTheCapIsNotUsed) {
    // The smallest video is 32 bytes, so a cap of 31 refuses a file that is valid in every other
    // way.
    PromoCache small(folder, TinyMp4().size() - 1, 100);
    Write("com.aFull.mp4", TinyMp4());
    EXPECT_FALSE(small.IsUsable(folder + "/com.aFull.mp4"));
}

TEST_F(PromoCacheFolder, EvictionKeepsOnlyTheCataloguesVideos) {
    Write("com.keepSmall.mp4", TinyMp4());
    Write("com.keepFull.mp4", TinyMp4());
    Write("com.goneSmall.mp4", TinyMp4());
    // An unfinished download is not among the expected files, even though its package is still in
    // the catalogue.
    Write("com.keepSmall.mp4.part", "half");
    Write("notes.txt", "stray");
    cache.Evict({"com.keep"});
    EXPECT_EQ(cache.Files(), (std::vector<std::string>{"com.keepFull.mp4", "com.keepSmall.mp4"}));
}

TEST_F(PromoCacheFolder, TotalCapCountsEveryFile) {
    // These 60 bytes are no video, yet they count: 60 + 40 just reaches the total of 100, while 60
    // + 41 passes it.
    Write("com.aSmall.mp4", std::string(60, 'x'));
    EXPECT_TRUE(cache.HasRoomFor(40));
    EXPECT_FALSE(cache.HasRoomFor(41));
}

}  // namespace
}  // namespace zx
