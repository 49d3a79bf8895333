// The MP4 check: real videos from the encoder pass; error pages, cut-off downloads and broken box layouts
// fail, whatever their size.
#include <gtest/gtest.h>

#include <string>

#include "MediaMaker.h"
#include "platform/media/Mp4Check.h"

namespace zx {
namespace {

// Builds small MP4 layouts by hand and asks the checker whether their boxes fit the bytes given,
// then repeats the question with a real encoded video. A box is a 4-byte size, a 4-byte type and a
// payload, here all zeros, and the size counts its own 8-byte header.
std::string Box(const std::string& type, size_t payload) {
    uint32_t size = static_cast<uint32_t>(payload + 8);
    std::string box;
    // The size goes out with its highest byte first. Box("moov", 16) is 24 bytes long and starts
    // with 00 00 00 18 in hex.
    for (int shift : {24, 16, 8, 0}) {
        box += static_cast<char>((size >> shift) & 0xff);
    }
    return box + type + std::string(payload, '\0');
}

bool Passes(const std::string& bytes) {
    return Mp4Check::CheckBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

struct LayoutCase {
    const char* name;
    std::string bytes;
    bool passes;
};

class Mp4Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Mp4Layout, PassesOnlyWhenTheBoxesFitTheFile) {
    EXPECT_EQ(Passes(GetParam().bytes), GetParam().passes);
}

// A size of 0 means that the box runs to the end of the file, which is why the second case passes.
// CutInsideABox leaves 60 of 88 bytes: mdat starts at 40 and claims 48, but 20 remain. Literals
// with zero bytes are given their length, since they would otherwise end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mp4Layout,
    ::testing::Values(
        LayoutCase{"FileTypeThenMovie", Box("ftyp", 8) + Box("moov", 16) + Box("mdat", 4), true},
        LayoutCase{"LastBoxRunsToTheEnd",
                   Box("ftyp", 8) + Box("moov", 16) + std::string("\0\0\0\0mdat", 8) + "xx", true},
        LayoutCase{"HtmlErrorPage", "<html><body>Quota exceeded, try again later</body></html>", false},
        LayoutCase{"NoFileTypeFirst", Box("moov", 16) + Box("ftyp", 8), false},
        LayoutCase{"NoMovieBox", Box("ftyp", 8) + Box("mdat", 40), false},
        LayoutCase{"CutInsideABox", (Box("ftyp", 8) + Box("moov", 16) + Box("mdat", 40)).substr(0, 60),
                   false},
        LayoutCase{"CutInsideAHeader", Box("ftyp", 8) + Box("moov", 16) + std::string("\0\0", 2), false},
        LayoutCase{"BoxSmallerThanItsHeader",
                   Box("ftyp", 8) + Box("moov", 16) + std::string("\0\0\0\x04free", 8), false},
        LayoutCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mp4CheckEncoded, AVideoFromTheEncoderPassesAndItsFirstPartFails) {
    std::string why;
    std::string video = promo::MakeVideo(64, 64, 1, 10, {200, 40, 40}, &why);
    ASSERT_FALSE(video.empty()) << why;
    EXPECT_TRUE(Passes(video));
    // Drops the last four tenths, as an interrupted download would. The start of the file is still
    // that of a real video, so a look at the first bytes alone would not catch it.
    EXPECT_FALSE(Passes(video.substr(0, video.size() * 6 / 10)));
}

}  // namespace
}  // namespace zx
