// Files that are not what they seem where the game reads and writes its own: named pipes, devices and
// links planted at the prototype's save file, the event log, the art cache's pictures, the script and the
// reminder units. No run hangs, and nothing outside the game's folders is read, written or removed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/Spawn.h"
#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Shared by each windowed run here. It is const, so a run copies it and adds its own folders to
// the copy, and no test leaves settings behind for the next.
const std::map<std::string, std::string> kDummyDrivers = {{"SDL_VIDEODRIVER", "dummy"},
                                                          {"SDL_AUDIODRIVER", "dummy"}};
// The script quits by itself after half a second, so a run of it that reaches kLongestRun is
// stuck, not slow.
const std::string kShortRun = "wait 0.5\nquit\n";
constexpr auto kLongestRun = std::chrono::seconds(60);

// Runs args, killing the run if it outlasts kLongestRun; its exit code, or -1 when it hung.
int RunWithin(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
              const std::string& output) {
    // The child is polled instead of waited for, since a blocking waitpid on a hung game would
    // hang the test too. With WNOHANG, waitpid gives 0 as long as the child is still running,
    // which keeps the loop going.
    pid_t child = Spawn(args, env, output);
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > kLongestRun) {
            // SIGKILL cannot be caught or ignored, so the blocking wait after it comes back, and
            // it reaps the child so that no zombie is left.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A death by signal becomes 128 plus its number, as in a shell: signal 11 gives 139. It can
    // thus be mistaken neither for a clean 0 nor for the -1 of a hang.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A windowed run (dummy video) on dir's data, settings and cache folders.
int RunWindowWithin(const TempDir& dir) {
    // Everything lives under dir, so a second call with the same dir starts from the data,
    // settings and cache the first one left. The art cache tests rely on this: they run once to
    // fill the cache, plant their files, then run again.
    WriteFile(dir.File("window-script.txt"), kShortRun);
    std::map<std::string, std::string> env = kDummyDrivers;
    env["XDG_CONFIG_HOME"] = dir.File("config");
    env["XDG_CACHE_HOME"] = dir.File("cache");
    return RunWithin({ZorvexWindowBinary(), "--data-dir", dir.File("data"), "--script",
                      dir.File("window-script.txt"), "--window", "180x320"},
                     env, dir.File("window-output.txt"));
}

// Full paths of the .px files in the art cache. With the error code overload a missing folder
// gives an empty list instead of an exception, so callers must check for empty before they loop,
// or their checks would pass on nothing.
std::vector<std::string> CachedPictures(const TempDir& dir) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir.File("cache/zorvex/art"), error)) {
        if (entry.path().extension() == ".px") {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Opening a named pipe that has no process at its other end normally blocks, so a cache that
// simply opened its pictures would stall here until RunWithin gave up with -1.
TEST(PlantedFiles, PipesAtTheArtCachesPicturesNeitherHangNorStayUnused) {
    TempDir dir;
    ASSERT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    std::vector<std::string> pictures = CachedPictures(dir);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) {
        // mkfifo fails on a name that exists, so the picture has to go first.
        fs::remove(picture);
        ASSERT_EQ(mkfifo(picture.c_str(), 0644), 0);
    }
    EXPECT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    for (const std::string& picture : pictures) {
        // symlink_status looks at the entry itself, so this holds only if a real file has taken
        // the pipe's place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(picture))) << picture << " was not made again";
    }
}

TEST(PlantedFiles, LinksAtTheArtCachesPicturesLeaveTheirTargetsAlone) {
    TempDir dir;
    ASSERT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    std::vector<std::string> pictures = CachedPictures(dir);
    ASSERT_FALSE(pictures.empty());
    fs::create_directories(dir.File("outside"));
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string target = dir.File("outside/" + std::to_string(i));
        // A rename keeps the content and the modification time, so the link leads to a picture the
        // game itself made. Only its being a link sets it apart from a good cache entry.
        fs::rename(pictures[i], target);
        fs::create_symlink(target, pictures[i]);
    }
    // Taken after the moves and just before the second run, so a later difference can only come
    // from that run.
    std::vector<fs::file_time_type> before;
    for (size_t i = 0; i < pictures.size(); ++i) {
        before.push_back(fs::last_write_time(dir.File("outside/" + std::to_string(i))));
    }
    EXPECT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(fs::last_write_time(dir.File("outside/" + std::to_string(i))), before[i])
            << "a picture outside the cache was read as ours";
    }
}

// A folder left far over its size by an older build, or by runs that only read it.
TEST(PlantedFiles, TheArtCacheIsKeptToItsSizeFromTheStart) {
    TempDir dir;
    ASSERT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    std::string old = dir.File("cache/zorvex/art/00000000000000aa-4000x4000.px");
    WriteFile(old, "x");
    // Growing the one-byte file to 200 x 1,048,576 = 209,715,200 bytes gives it the size without
    // writing that much data.
    fs::resize_file(old, uintmax_t(200) << 20);
    // Ninety days back makes it far older than the pictures the first run has just made, which the
    // last check expects to survive.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 90));
    EXPECT_EQ(RunWindowWithin(dir), 0) << ReadFile(dir.File("window-output.txt"));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(CachedPictures(dir).empty()) << "the pictures in use are kept";
}

TEST(PlantedFiles, APipeOrALinkAtTheEventLogNeitherHangsNorWritesElsewhere) {
    TempDir pipeDir;
    fs::create_directories(pipeDir.File("data"));
    ASSERT_EQ(mkfifo(pipeDir.File("data/events.jsonl").c_str(), 0644), 0);
    EXPECT_EQ(RunWindowWithin(pipeDir), 0) << ReadFile(pipeDir.File("window-output.txt"));
    // Exit code 0 alone would also fit a run that never looked at the log; the message shows that
    // the pipe was noticed.
    EXPECT_NE(ReadFile(pipeDir.File("window-output.txt")).find("is a named pipe"), std::string::npos)
        << ReadFile(pipeDir.File("window-output.txt"));

    TempDir linkDir;
    fs::create_directories(linkDir.File("data"));
    WriteFile(linkDir.File("outside.txt"), "mine\n");
    fs::create_symlink(linkDir.File("outside.txt"), linkDir.File("data/events.jsonl"));
    EXPECT_EQ(RunWindowWithin(linkDir), 0) << ReadFile(linkDir.File("window-output.txt"));
    EXPECT_EQ(ReadFile(linkDir.File("outside.txt")), "mine\n");
}

TEST(PlantedFiles, ThePrototypesSaveFileAsAPipeOrALinkIsMovedAsideUnread) {
    const std::vector<std::string> prototype = {"--scene", "prototype"};
    TempDir pipeDir;
    fs::create_directories(pipeDir.File("data"));
    ASSERT_EQ(mkfifo(pipeDir.File("data/SaveLevel.json").c_str(), 0644), 0);
    RunResult piped = RunZorvex(pipeDir, kShortRun, prototype);
    EXPECT_EQ(piped.exitCode, 0) << piped.output;
    EXPECT_NE(piped.output.find("is a named pipe"), std::string::npos) << piped.output;

    // The save file is replaced through a passing name; links at both lead outside.
    TempDir linkDir;
    fs::create_directories(linkDir.File("data"));
    WriteFile(linkDir.File("outside-save.txt"), "7\n700\n");
    WriteFile(linkDir.File("outside-tmp.txt"), "mine\n");
    fs::create_symlink(linkDir.File("outside-save.txt"), linkDir.File("data/SaveLevel.json"));
    fs::create_symlink(linkDir.File("outside-tmp.txt"), linkDir.File("data/SaveLevel.json.tmp"));
    // A new game and a move on the road, unlike kShortRun, so that the run has something to save.
    // The last check below needs that save.
    RunResult linked = RunZorvex(linkDir, "click BtnNewGame\nwait 0.5\ntap-road 0\nwait 12\n", prototype);
    EXPECT_EQ(linked.exitCode, 0) << linked.output;
    EXPECT_EQ(ReadFile(linkDir.File("outside-save.txt")), "7\n700\n");
    EXPECT_EQ(ReadFile(linkDir.File("outside-tmp.txt")), "mine\n");
    // Following the link would find a regular file even if nothing had been saved, so the entry
    // itself is examined.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(linkDir.File("data/SaveLevel.json"))))
        << linked.output;
}

TEST(PlantedFiles, AScriptThatIsAPipeOrADeviceIsRefused) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("script.fifo").c_str(), 0644), 0);
    // The two hang in different ways: a pipe without a writer blocks when opened, while /dev/zero
    // opens at once but never comes to an end.
    for (const std::string& script : {dir.File("script.fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(script);
        std::string output = dir.File("output.txt");
        int code =
            RunWithin({ZorvexBinary(), "--headless", "--data-dir", dir.File("data"), "--script", script},
                      {{"XDG_CONFIG_HOME", dir.File("config")}}, output);
        // The refusal has its own code, 2, apart from 0 for a played script and -1 for a hang.
        EXPECT_EQ(code, 2) << ReadFile(output);
        EXPECT_NE(ReadFile(output).find("cannot read the script"), std::string::npos) << ReadFile(output);
    }
}

// Units and the folder systemctl links enabled timers into, planted as links to files elsewhere.
TEST(PlantedFiles, LinksAmongTheReminderUnitsLeaveTheirTargetsAlone) {
    TempDir dir;
    fs::create_directories(dir.File("run/systemd"));
    WriteFile(dir.File("run/systemd/private"), "");
    fs::create_directories(dir.File("config/zorvex"));
    WriteFile(dir.File("config/zorvex/settings.json"), R"({"reminders": {"systemctl": ""}})");
    std::string units = dir.File("config/systemd/user");
    fs::create_directories(units);
    fs::create_directories(dir.File("elsewhere"));
    WriteFile(dir.File("elsewhere/unit.txt"), "mine\n");
    // Through the folder link made below, this file also appears as
    // timers.target.wants/zorvex-reminder-3.timer, so writing or removing a unit by that path
    // would hit it here.
    WriteFile(dir.File("elsewhere/zorvex-reminder-3.timer"), "mine\n");
    fs::create_symlink(dir.File("elsewhere/unit.txt"), units + "/zorvex-reminder-0.timer");
    fs::create_directory_symlink(dir.File("elsewhere"), units + "/timers.target.wants");

    // Built by hand because RunWindowWithin has no way to take the extra XDG_RUNTIME_DIR, which
    // must point at the run folder prepared above.
    std::map<std::string, std::string> env = kDummyDrivers;
    env["XDG_RUNTIME_DIR"] = dir.File("run");
    WriteFile(dir.File("window-script.txt"), kShortRun);
    env["XDG_CONFIG_HOME"] = dir.File("config");
    env["XDG_CACHE_HOME"] = dir.File("cache");
    int code = RunWithin({ZorvexWindowBinary(), "--data-dir", dir.File("data"), "--script",
                          dir.File("window-script.txt"), "--window", "180x320"},
                         env, dir.File("window-output.txt"));
    EXPECT_EQ(code, 0) << ReadFile(dir.File("window-output.txt"));
    EXPECT_EQ(ReadFile(dir.File("elsewhere/unit.txt")), "mine\n");
    EXPECT_EQ(ReadFile(dir.File("elsewhere/zorvex-reminder-3.timer")), "mine\n");
    // Shows that the run did write its units: had it skipped the reminders, the link would still
    // be here and the two checks above would pass without proving anything.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(units + "/zorvex-reminder-0.timer")));
}

}  // namespace
}  // namespace zx::test
