// Finding the packaged data of an installed tree from the program's own place, wherever the tree was put.
#include "core/InstallLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/RunZorvex.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

class InstallLayoutTest : public ::testing::Test {
  protected:
    // An installed tree under `root`, its program in bin/ and, when asked, the game's data where the
    // install rules put it.
    fs::path Tree(const std::string& root, bool withMaps) {
        const fs::path program = fs::path(dir.File(root)) / "bin/zorvex";
        fs::create_directories(program.parent_path());
        test::WriteFile(program.string(), "");
        const fs::path data = program.parent_path() / InstallLayout::DataFromProgramFolder();
        fs::create_directories(withMaps ? data / "Map" : data);
        return program;
    }

    test::TempDir dir;
};

TEST_F(InstallLayoutTest, ATreeFindsItsDataWhereverItWasMoved) {
    const fs::path program = Tree("usr", true);
    const std::string data = InstallLayout::DataDirOf(program);
    EXPECT_EQ(fs::path(data),
              fs::weakly_canonical(program.parent_path() / InstallLayout::DataFromProgramFolder()));
    fs::rename(dir.File("usr"), dir.File("moved elsewhere"));
    const std::string moved = InstallLayout::DataDirOf(fs::path(dir.File("moved elsewhere")) / "bin/zorvex");
    EXPECT_NE(moved, data);
    EXPECT_TRUE(fs::is_directory(fs::path(moved) / "Map")) << moved;
}

TEST_F(InstallLayoutTest, AFolderWithoutLevelMapsIsNotTheGamesData) {
    EXPECT_EQ(InstallLayout::DataDirOf(Tree("usr", false)), "");
}

TEST_F(InstallLayoutTest, TheBuildFolderHasNoInstalledData) {
    EXPECT_EQ(InstallLayout::DataDirOf(test::ZorvexBinary()), "");
    EXPECT_EQ(InstallLayout::DataDirOf(""), "");
}

}  // namespace
}  // namespace zx
