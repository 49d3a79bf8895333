// The prototype's save file: what counts as a save, reading it back, moving a damaged one aside, and
// writing through a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "prototype/SaveFile.h"
#include "tests/common/RunZorvex.h"

namespace zx {
namespace {

// Exercises SaveFile in two layers. The parameterized suite hands raw text to Parse in memory, so
// every row about the format runs without a disk. The fixture tests then drive Read and Write on
// one path inside a temporary folder, checking the returned result and values as well as which
// files sit beside that path afterwards. Both layers share the level count below, which is the
// upper bound a saved level is checked against.
constexpr int32_t kLevels = 12;

// One row of the format table. The numbers matter only when valid is true, so refused rows carry
// zeros as filler.
struct SaveText {
    const char* name;
    const char* text;
    bool valid;
    int32_t level;
    int32_t coins;
};

class SaveTextTest : public ::testing::TestWithParam<SaveText> {};

TEST_P(SaveTextTest, ReadsTheLevelAndCoinsOrRefuses) {
    auto data = SaveFile::Parse(GetParam().text, kLevels);
    // Stops on a mismatch in either direction: valid text refused, or bad text accepted. The
    // numbers are then compared only if there is a value to look into.
    ASSERT_EQ(data.has_value(), GetParam().valid);
    if (data) {
        EXPECT_EQ(data->level, GetParam().level);
        EXPECT_EQ(data->coins, GetParam().coins);
    }
}

// The rows sit on the edges of the accepted ranges: level 12 equals kLevels and passes while 13
// and 0 fail, and 0 coins pass while -5 fails.
INSTANTIATE_TEST_SUITE_P(SaveFile, SaveTextTest,
                         ::testing::Values(SaveText{"TwoLines", "4\n25\n", true, 4, 25},
                                           SaveText{"NoFinalNewline", "2\n10", true, 2, 10},
                                           SaveText{"WindowsLineEnds", "12\r\n0\r\n", true, 12, 0},
                                           SaveText{"OneLine", "3\n", false, 0, 0},
                                           SaveText{"Empty", "", false, 0, 0},
                                           SaveText{"LevelZero", "0\n10\n", false, 0, 0},
                                           SaveText{"PastTheLastLevel", "13\n10\n", false, 0, 0},
                                           SaveText{"NegativeCoins", "1\n-5\n", false, 0, 0},
                                           SaveText{"ThirdLine", "1\n10\n7\n", false, 0, 0},
                                           SaveText{"Words", "level\ncoins\n", false, 0, 0},
                                           SaveText{"BlankBeforeNumber", " 1\n10\n", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class SaveFileDiskTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Must stay declared after dir, since members are initialized in declaration order and this
    // one calls into dir.
    std::string path = dir.File("SaveLevel.json");
};

TEST_F(SaveFileDiskTest, AMissingFileGivesLevelOneAndTenCoinsAndWritesNothing) {
    SaveFile::Loaded loaded = SaveFile::Read(path, kLevels);
    EXPECT_EQ(loaded.result, SaveFile::ReadResult::Missing);
    EXPECT_EQ(loaded.data.level, 1);
    EXPECT_EQ(loaded.data.coins, 10);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveFileDiskTest, AWrittenFileReadsBackAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(SaveFile::Write(path, {7, 42}));
    // Pins the layout on disk: level first, coins second, each ended by a newline.
    EXPECT_EQ(test::ReadFile(path), "7\n42\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    SaveFile::Loaded loaded = SaveFile::Read(path, kLevels);
    EXPECT_EQ(loaded.result, SaveFile::ReadResult::Loaded);
    EXPECT_EQ(loaded.data.level, 7);
    EXPECT_EQ(loaded.data.coins, 42);
}

TEST_F(SaveFileDiskTest, ADamagedFileIsMovedAsideAndTheDefaultsComeBack) {
    test::WriteFile(path, "9\nlots\n");
    SaveFile::Loaded loaded = SaveFile::Read(path, kLevels);
    EXPECT_EQ(loaded.result, SaveFile::ReadResult::Damaged);
    EXPECT_EQ(loaded.data.level, 1);
    EXPECT_EQ(loaded.data.coins, 10);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The moved file keeps its bytes unchanged, so nothing the player had is lost when the
    // defaults take over.
    EXPECT_EQ(test::ReadFile(path + ".damaged"), "9\nlots\n");
}

TEST_F(SaveFileDiskTest, AnOverlongFileIsDamagedEvenWhenItStartsWithTwoNumbers) {
    // The text is 5 bytes of well-formed save followed by 100 spaces, 105 bytes in all.
    test::WriteFile(path, "2\n10\n" + std::string(100, ' '));
    EXPECT_EQ(SaveFile::Read(path, kLevels).result, SaveFile::ReadResult::Damaged);
}

TEST_F(SaveFileDiskTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(SaveFile::Write(path, {3, 10}));
    // A folder at the temporary path cannot be opened as a file for writing, and the file put
    // inside it keeps a plain remove from clearing it away. Write therefore has to fail before it
    // reaches the real save.
    std::filesystem::create_directory(path + ".tmp");
    test::WriteFile(path + ".tmp/blocker", "x");
    EXPECT_FALSE(SaveFile::Write(path, {4, 10}));
    EXPECT_EQ(test::ReadFile(path), "3\n10\n");
}

}  // namespace
}  // namespace zx
