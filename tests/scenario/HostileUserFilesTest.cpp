// User files a hostile tester or a broken machine leaves where the game reads them: the settings file and the
// preference store as links, pipes, devices, folders, cut-short or deeply nested files, a read-only folder
// and a full disk. The game launches, plays and exits; nothing outside its folders is touched, and what it
// could not use is said in its log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/common/LoopbackServer.h"
#include "tests/common/RunZorvex.h"
#include "tests/common/SwitchableFolder.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Puts something unusable where the game reads its settings or its store, launches the game and
// checks the exit code, the state dump and the log. The settings cases are a table of functions
// that each make one object at the path, which must be in place before RunZorvex starts. The store
// tests prepare the data folder by hand in the same way. The read-only and full-disk tests need
// two runs: one saves progress while the folder still takes writes, and the next has to show it
// after the folder is switched.
const std::string kShortRun = "wait 0.5\nquit\n";

// Deep(3) gives "[[[]]]". The brackets balance, so the text is valid JSON and depth is the one
// thing to refuse it for. A depth of 100000 would overflow the stack of a parser that recurses
// without a limit.
std::string Deep(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

struct SettingsCase {
    const char* name;
    // Puts something at the settings path.
    std::function<void(const std::string& path)> make;
    const char* said;  // what the log says about it
};

// Reports a failing case by name, as the function member has no readable form.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

// The devices never reach an end of file, and opening a pipe for reading blocks until a writer
// comes, so the kind of file has to be known before it is read. The oversized file is valid JSON
// padded with 1 MiB of spaces, which leaves its size as the fault. An ASSERT inside one of these
// functions leaves that function and not the test.
const SettingsCase kSettingsCases[] = {
    {"LinkToTheZeroDevice", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "is a character device"},
    {"LinkToTheRandomDevice", [](const std::string& path) { fs::create_symlink("/dev/urandom", path); },
     "is a character device"},
    {"NamedPipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
     "is a named pipe"},
    {"Folder", [](const std::string& path) { fs::create_directory(path); }, "is a directory"},
    {"LargerThanASettingsFile",
     [](const std::string& path) { WriteFile(path, "{\"ads\":{}" + std::string(1 << 20, ' ') + "}"); },
     "is too large"},
    {"DeepUnderAds",
     [](const std::string& path) { WriteFile(path, R"({"ads":{"x":)" + Deep(100000) + "}}"); },
     "nested deeper"},
    {"DeepUnderTheAdRecord",
     [](const std::string& path) {
         WriteFile(path, R"({"ads":{"record":{"AdNetworkCalls":)" + Deep(100000) + "}}}");
     },
     "nested deeper"},
    {"DeepUnderRemoteConfig",
     [](const std::string& path) { WriteFile(path, R"({"remoteConfig":{"url":)" + Deep(100000) + "}}"); },
     "nested deeper"},
    {"NulByteBeforeJunk",
     [](const std::string& path) {
         // The length is given because a string built from a plain literal would end at the NUL.
         // The 33 bytes before it are a complete JSON object, so a reader that stopped there would
         // accept the file; with the NUL and the 18 bytes after it the total is 52.
         WriteFile(path, std::string("{\"reminders\": {\"enabled\": false}}\0{ this is not JSON", 52));
     },
     "a NUL byte at byte 33"},
    {"DeepUnderDevice",
     [](const std::string& path) { WriteFile(path, R"({"device":{"connectivity":)" + Deep(100000) + "}}"); },
     "nested deeper"},
};

class HostileSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(HostileSettingsTest, TheGameStartsOnDefaultsAndSaysWhatTheFileIs) {
    TempDir dir;
    fs::create_directories(dir.File("config/zorvex"));
    std::string settings = dir.File("config/zorvex/settings.json");
    GetParam().make(settings);
    RunResult run = RunZorvex(dir, kShortRun);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screens"]["main"], true) << run.output;
    // The log has to give the full path as well as the reason, so that a player can find the file.
    EXPECT_NE(run.output.find(settings), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(GetParam().said), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every part of the game takes its section from one reading of the file, so a fault is said once.
TEST(HostileSettings, TheFileIsReadOnceALaunch) {
    TempDir dir;
    fs::create_directories(dir.File("config/zorvex"));
    // A complete object followed by more text, which makes the whole file invalid.
    WriteFile(dir.File("config/zorvex/settings.json"), "{\"ads\": {\"fill\": \"most\"}} trailing");
    RunResult run = RunZorvex(dir, kShortRun);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t said = 0;
    // Counts how often the message occurs; each search starts one past the last match, so the loop
    // moves on and ends at npos.
    for (size_t at = run.output.find("not valid JSON"); at != std::string::npos;
         at = run.output.find("not valid JSON", at + 1)) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << run.output;
}

// A remote settings address that answers one byte at a time for as long as the test lasts, with the
// longest timeout a fetch takes: quitting must not wait for it.
TEST(HostileSettings, QuittingDoesNotWaitForAFetchThatNeverEnds) {
    LoopbackServer server;
    // Atomic because the server's thread reads it while the test's thread sets it.
    std::atomic<bool> released{false};
    server.Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
            // Ends when the test releases it or when the client has gone and the write fails. JSON
            // allows leading spaces, so the body never gives the client a reason to stop early.
            while (!released && sink.write(" ", 1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        });
    });
    int port = server.Start();
    TempDir dir;
    fs::create_directories(dir.File("config/zorvex"));
    // 1e308 is a finite double, so it parses as an ordinary number, yet it is far beyond what a
    // clock duration can hold.
    WriteFile(dir.File("config/zorvex/settings.json"),
              R"({"remoteSettings":{"url":"http://127.0.0.1:)" + std::to_string(port) +
                  R"(/drip","timeout":1e308},"ads":{"isUsingVireoRemoteConfig":true}})");
    auto started = std::chrono::steady_clock::now();
    RunResult run = RunZorvex(dir, kShortRun);
    auto spent = std::chrono::steady_clock::now() - started;
    // Set before Stop so that a handler still writing can leave its loop. The handlers refer to
    // locals of this test and must be finished before it returns.
    released = true;
    server.Stop();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("remoteSettings.timeout"), std::string::npos) << run.output;
    // The clamped timeout is five minutes; a run that waited for the fetch would take that long.
    EXPECT_LT(spent, std::chrono::seconds(30));
}

// The data folder of RunZorvex and the store in it.
std::string DataFolder(const TempDir& dir) {
    return dir.File("data");
}
std::string StoreOf(const TempDir& dir) {
    return dir.File("data/prefs.sqlite");
}

// Matches the start of the name, as the rest varies from copy to copy. The folder must exist,
// because this directory_iterator throws when it cannot open it.
bool HasDamagedCopy(const TempDir& dir) {
    for (const auto& entry : fs::directory_iterator(DataFolder(dir))) {
        if (entry.path().filename().string().find("prefs.sqlite.damaged-") == 0) {
            return true;
        }
    }
    return false;
}

TEST(HostileStore, ALinkToAFileElsewhereIsMovedAsideAndItsTargetLeftAlone) {
    TempDir dir;
    fs::create_directories(DataFolder(dir));
    std::string outside = dir.File("outside.txt");
    // The target starts with no content, so anything written through the link would show. The Coin
    // preference below makes sure that the run has something to save.
    WriteFile(outside, "");
    fs::create_symlink(outside, StoreOf(dir));
    RunResult run = RunZorvex(dir, kShortRun, {"--pref", "Coin=5"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(outside), "") << "the link was followed out of the data folder";
    // symlink_status looks at the entry itself. Without it the check would follow a link left in
    // place and pass on the target's type.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(StoreOf(dir))));
    EXPECT_TRUE(HasDamagedCopy(dir));
    EXPECT_NE(run.output.find("symbolic link"), std::string::npos) << run.output;
}

// Opening a dangling link with the create flag makes the file it points to, so the link has to be
// noticed before the store is opened.
TEST(HostileStore, ADanglingLinkCreatesNothingWhereItPoints) {
    TempDir dir;
    fs::create_directories(DataFolder(dir));
    std::string outside = dir.File("elsewhere.sqlite");
    fs::create_symlink(outside, StoreOf(dir));
    RunResult run = RunZorvex(dir, kShortRun, {"--pref", "Coin=5"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(outside)) << "a store was made outside the data folder";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(StoreOf(dir))));
    EXPECT_NE(run.output.find("symbolic link"), std::string::npos) << run.output;
}

// SQLite takes an empty file for a new database and would open it without complaint, so the length
// has to be checked beforehand.
TEST(HostileStore, AStoreOfNoneOrOneByteIsMovedAsideWithALogLine) {
    for (const std::string& bytes : {std::string(), std::string("x")}) {
        SCOPED_TRACE(bytes.size());
        // A new folder for each length, or the copy moved aside in the first round would satisfy
        // the check in the second.
        TempDir dir;
        fs::create_directories(DataFolder(dir));
        WriteFile(StoreOf(dir), bytes);
        RunResult run = RunZorvex(dir, kShortRun);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(HasDamagedCopy(dir));
        EXPECT_NE(run.output.find("too short to hold a store"), std::string::npos) << run.output;
    }
}

// A store saved with progress, then the folder made unwritable.
void SaveProgress(const TempDir& dir) {
    RunResult saved =
        RunZorvex(dir, kShortRun, {"--pref", "Level=6", "--pref", "LevelMax=6", "--pref", "Coin=150"});
    // Fatal here ends this helper and not the calling test.
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
}

TEST(HostileStore, AReadOnlyFolderStillShowsTheSavedProgressAndSaysItCannotSave) {
    TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder it manages still exists.
    SwitchableFolder folder(DataFolder(dir));
    if (!folder.Usable()) {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    SaveProgress(dir);
    // Switched after the progress is saved; the other way round there would be nothing to show.
    ASSERT_TRUE(folder.SetWritable(false));
    RunResult run = RunZorvex(dir, kShortRun);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screens"]["labels"]["level"], "LEVEL 6/60") << run.output;
    EXPECT_EQ(run.state["coins"]["main"], "150");
    EXPECT_EQ(run.state["screens"]["labels"]["saveNote"], "Progress cannot be saved");
    EXPECT_NE(run.output.find("read-only"), std::string::npos) << run.output;
    // This is SQLite's own error text. Its absence shows that the game found the folder read-only
    // beforehand and did not learn it from a failed write.
    EXPECT_EQ(run.output.find("attempt to write a readonly database"), std::string::npos) << run.output;
}

TEST(HostileStore, AFullDiskStillShowsTheSavedProgress) {
    TempDir dir;
    // 512 << 10 is 524288 bytes, or 512 KiB: room for the first save, yet quick to fill.
    SwitchableFolder folder(DataFolder(dir), 512 << 10);
    if (!folder.CanFill()) {
        GTEST_SKIP() << "no small file system of our own to fill here";
    }
    SaveProgress(dir);
    // Filled after the save, so the store on the disk is whole and just new writes have no room.
    folder.Fill();
    RunResult run = RunZorvex(dir, kShortRun);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screens"]["labels"]["level"], "LEVEL 6/60") << run.output;
    EXPECT_EQ(run.state["coins"]["main"], "150");
    EXPECT_EQ(run.state["screens"]["labels"]["saveNote"], "Progress cannot be saved");
}

}  // namespace
}  // namespace zx::test
