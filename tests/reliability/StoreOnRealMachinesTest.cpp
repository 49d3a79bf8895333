// The preference store as players' machines leave it: a home reached through a link, a log damaged after a
// clean quit or a kill, a store unreadable for a moment, one absurd counter, a full disk for a new player.
// Each run is the real binary on one data folder; what a later launch shows is what was kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

const std::string kShortRun = "wait 0.5\nquit\n";

// A first launch that leaves level 6 unlocked with 150 coins.
RunResult SaveProgress(const TempDir& dir) {
    return RunZorvex(dir, kShortRun, {"--pref", "Level=6", "--pref", "LevelMax=6", "--pref", "Coin=150"});
}

void ExpectProgress(const RunResult& run, const std::string& level, const std::string& coins) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screens"]["labels"]["level"], level) << run.output;
    EXPECT_EQ(run.state["coins"]["main"], coins) << run.output;
}

// Folders above the data folder that are links, as on systems that link /home to /var/home.
TEST(StoreOnRealMachines, AHomeReachedThroughALinkSavesAndReloads) {
    TempDir dir;
    fs::create_directories(dir.File("var/home/player"));
    fs::create_directory_symlink(dir.File("var/home"), dir.File("home"));
    fs::create_directory_symlink(dir.File("home/player"), dir.File("data"));
    RunResult first = SaveProgress(dir);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.state["screens"]["labels"]["saveNote"], nullptr) << first.output;
    EXPECT_TRUE(fs::is_regular_file(dir.File("var/home/player/prefs.sqlite"))) << first.output;

    ExpectProgress(RunZorvex(dir, kShortRun), "LEVEL 6/60", "150");
}

}  // namespace
}  // namespace zx::test
