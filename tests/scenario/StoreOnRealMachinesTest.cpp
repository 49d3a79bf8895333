// The preference store as players' machines leave it: a home reached through a link, a log damaged after a
// clean quit or a kill, a store unreadable for a moment, one absurd counter, a full disk for a new player.
// Each run is the real binary on one data folder; what a later launch shows is what was kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"
#include "tests/common/Spawn.h"
#include "tests/common/SwitchableFolder.h"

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

std::string StoreOf(const TempDir& dir) {
    return dir.File("data/prefs.sqlite");
}

// What a player moving the game copies: the store file alone, after a clean quit.
TEST(StoreOnRealMachines, AfterACleanQuitTheStoreFileAloneCarriesTheProgress) {
    TempDir dir;
    ASSERT_EQ(SaveProgress(dir).exitCode, 0);
    TempDir moved;
    fs::create_directories(moved.File("data"));
    fs::copy_file(StoreOf(dir), StoreOf(moved));
    ExpectProgress(RunZorvex(moved, kShortRun), "LEVEL 6/60", "150");

    // Nothing is left in the log for damage to take.
    WriteFile(StoreOf(dir) + "-wal", std::string(20000, '\x5a'));
    ExpectProgress(RunZorvex(dir, kShortRun), "LEVEL 6/60", "150");
}

TEST(StoreOnRealMachines, AWonLevelReachesTheStoreFileBeforeTheGameIsKilled) {
    TempDir dir;
    RunResult won = RunZorvex(dir, std::string(kLaunch) + kWinLevel1 + "crash\n");
    ASSERT_EQ(won.state, nullptr) << "the run was meant to end without saving";
    fs::remove(StoreOf(dir) + "-wal");
    fs::remove(StoreOf(dir) + "-shm");
    ExpectProgress(RunZorvex(dir, kShortRun), "LEVEL 2/60", "30");
}

// The log of a killed run damaged in its first frame: SQLite alone would drop every later commit unsaid.
TEST(StoreOnRealMachines, ADamagedLogAfterAKillRestoresTheLastGoodCopyAndSaysSo) {
    TempDir dir;
    ASSERT_EQ(SaveProgress(dir).exitCode, 0);
    RunResult killed = RunZorvex(dir, "wait 1\ncrash\n", {"--pref", "Coin=400", "--pref", "LevelMax=9"});
    std::string log = ReadFile(StoreOf(dir) + "-wal");
    ASSERT_GT(log.size(), 32u + 2 * (24 + 4096)) << killed.output;
    log[32 + 24 + 100] ^= 0x01;
    WriteFile(StoreOf(dir) + "-wal", log);

    RunResult restored = RunZorvex(dir, kShortRun);
    ExpectProgress(restored, "LEVEL 6/60", "150");
    EXPECT_NE(restored.output.find("restored the progress saved at"), std::string::npos) << restored.output;
    EXPECT_NE(restored.output.find("prefs.sqlite.last-good"), std::string::npos) << restored.output;
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir.File("data"))) {
        std::string name = entry.path().filename().string();
        kept = kept || (name.starts_with("prefs.sqlite.damaged-") && name.ends_with("-wal") &&
                        ReadFile(entry.path().string()) == log);
    }
    EXPECT_TRUE(kept) << "the damaged log was not kept beside the store";
}

TEST(StoreOnRealMachines, AFullDiskForANewPlayerLeavesNoFilesBehindLaunchAfterLaunch) {
    TempDir dir;
    SwitchableFolder folder(dir.File("data"), 512 << 10);
    if (!folder.CanFill()) {
        GTEST_SKIP() << "no small file system of our own to fill here";
    }
    folder.Fill();
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        RunResult run = RunZorvex(dir, kShortRun);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.state["screens"]["labels"]["saveNote"], "Progress cannot be saved") << run.output;
        EXPECT_NE(run.output.find("the disk is full"), std::string::npos) << run.output;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.File("data"))) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite")) {
            left.push_back(name);
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{});
    folder.Empty();
    ExpectProgress(SaveProgress(dir), "LEVEL 6/60", "150");
    ExpectProgress(RunZorvex(dir, kShortRun), "LEVEL 6/60", "150");
}

// Runs SQL on a store as another program (an editor, an old build) would.
void EditStore(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(StoreOnRealMachines, OneAbsurdCounterKeepsEveryOtherValue) {
    struct Edit {
        const char* value;
        const char* coins;  // shown after the relaunch
    };
    for (const Edit& edit : {Edit{"2147483648", "2147483647"}, Edit{"'lots'", "0"}, Edit{"3.5", "0"},
                             Edit{"NULL", "0"}, Edit{"x'ff'", "0"}}) {
        SCOPED_TRACE(edit.value);
        TempDir dir;
        ASSERT_EQ(SaveProgress(dir).exitCode, 0);
        EditStore(StoreOf(dir), std::string("UPDATE prefs SET value = ") + edit.value +
                                    " WHERE key = CAST('Coin' AS BLOB)");
        RunResult run = RunZorvex(dir, kShortRun);
        ExpectProgress(run, "LEVEL 6/60", edit.coins);
        EXPECT_NE(run.output.find("\"Coin\" holds"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("damaged"), std::string::npos) << run.output;
    }
}

// The game run as an ordinary user (nobody), whom a file's permissions stop even when the tests run as root.
RunResult RunAsNobody(const TempDir& dir, const std::string& script,
                      const std::function<void()>& whileRunning) {
    std::string output = dir.File("nobody-output.txt");
    std::string stateFile = dir.File("data/nobody-state.json");
    WriteFile(dir.File("data/nobody-script.txt"), script);
    for (const std::string& path : {dir.Path(), dir.File("data")}) {
        chmod(path.c_str(), 0755);
        EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    pid_t child = Spawn({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                         ZorvexBinary(), "--headless", "--data-dir", dir.File("data"), "--script",
                         dir.File("data/nobody-script.txt"), "--state", stateFile},
                        {{"XDG_CONFIG_HOME", dir.File("config")}}, output);
    whileRunning();
    return WaitForRun(child, output, stateFile);
}

// The store unreadable at launch (permissions, a mount not yet up) and readable a moment later: the game
// never read it, so it must never write it.
TEST(StoreOnRealMachines, AStoreUnreadableAtLaunchIsLeftAsItWas) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "needs root and setpriv to run the game as another user";
    }
    TempDir dir;
    ASSERT_EQ(SaveProgress(dir).exitCode, 0);
    std::string store = StoreOf(dir);
    for (const std::string& file : {store, store + "-wal", store + ".last-good"}) {
        chown(file.c_str(), 65534, 65534);
    }
    std::string saved = ReadFile(store);
    chmod(store.c_str(), 0);
    // Real seconds in which the launch has said what it found, then the file becomes readable.
    RunResult run =
        RunAsNobody(dir, "wait 0.5\npromo wait loaded 3\nclick BtnSetting\nwait 0.5\nquit\n", [&] {
            for (int i = 0;
                 i < 200 && ReadFile(dir.File("nobody-output.txt")).find("prefs:") == std::string::npos;
                 ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            chmod(store.c_str(), 0644);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is unreadable: Permission denied"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("read-only"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("progress is saved"), std::string::npos) << run.output;
    EXPECT_EQ(run.state["screens"]["labels"]["saveNote"], "Progress cannot be saved") << run.output;
    EXPECT_TRUE(ReadFile(store) == saved) << "the store was written over";
    ExpectProgress(RunZorvex(dir, kShortRun), "LEVEL 6/60", "150");
}

}  // namespace
}  // namespace zx::test
