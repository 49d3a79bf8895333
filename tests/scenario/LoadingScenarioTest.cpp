// The loading screen through the real binaries: in a player's window, where the sounds are synthesised on a
// worker, its share rises frame by frame and is full on the very frame the home scene takes over; on fixed
// frames (headless, a script) it is done in the first frame, the same on every machine.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

int PackagedFiles(const std::string& folder) {
    int count = 0;
    std::error_code failed;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZORVEX_SOURCE_DIR) + "/data/" + folder, failed)) {
        count += entry.path().extension() == ".json";
    }
    return count;
}

// A player's window: one step a sound (made, its recipe read), one a skeleton, and the first level's file.
int PlayersWindowSteps() {
    return PackagedFiles("sound") + PackagedFiles("skeletons") + 1;
}

// Fixed frames read nothing ahead: one step a sound, for the worker to make.
int FixedFrameSteps() {
    return PackagedFiles("sound");
}

void ExpectRisesToFullAsItHandsOver(const nlohmann::json& loading, int steps) {
    ASSERT_TRUE(loading.is_object());
    EXPECT_EQ(loading["steps"], steps);
    const nlohmann::json& shown = loading["shown"];
    ASSERT_FALSE(shown.empty());
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].get<int>(), shown[i - 1].get<int>()) << loading.dump();
    }
    EXPECT_EQ(shown.back(), 100) << loading.dump();
    EXPECT_GE(loading["frames"].get<int>(), static_cast<int>(shown.size()));
    EXPECT_GE(loading["fullAt"].get<int>(), 1);
    EXPECT_EQ(loading["handedOverAt"], loading["fullAt"])
        << "the game is playable from the frame the bar is full";
}

// A player's window, not a script: frames on real time until the window is closed (SIGTERM reaches the
// game as SDL's quit event), once the log shows the menu has taken over.
RunResult PlayInAWindowUntilTheMenu(const TempDir& dir) {
    std::string log = dir.File("window.log");
    std::string state = dir.File("state.json");
    std::vector<std::string> args = {ZorvexWindowBinary(),
                                     "--data-dir",
                                     dir.File("data"),
                                     "--window",
                                     "180x320",
                                     "--log",
                                     log,
                                     "--state",
                                     state};
    pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(log).find("OnChangeScene loading home") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadFile(log);
    std::string text = ReadFile(state);
    if (!text.empty()) {
        result.state = nlohmann::json::parse(text, nullptr, false);
    }
    return result;
}

TEST(LoadingScenario, InAPlayersWindowTheBarRisesWhileTheSoundsAreMadeAndIsFullAsTheMenuComes) {
    TempDir dir;
    RunResult run = PlayInAWindowUntilTheMenu(dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["scene"], "home");
    ExpectRisesToFullAsItHandsOver(run.state["loading"], PlayersWindowSteps());
    EXPECT_GT(run.state["loading"]["shown"].size(), 2u) << "the synthesis takes several frames";
    EXPECT_LT(run.state["loading"]["shown"][0].get<int>(), 100);
}

// Frames of a script are not real time: the loading is done in the first one, so a script's waits mean the
// same on every machine.
TEST(LoadingScenario, AScriptedWindowIsPastTheLoadingInItsFirstFrame) {
    TempDir dir;
    RunResult run =
        RunZorvexWindow(dir, "wait 0.1\nquit\n", {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                        {"--window", "180x320"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["scene"], "home");
    ExpectRisesToFullAsItHandsOver(run.state["loading"], FixedFrameSteps());
    EXPECT_EQ(run.state["loading"]["shown"], nlohmann::json({100}));
    EXPECT_EQ(run.state["loading"]["fullAt"], 1);
}

TEST(LoadingScenario, HeadlessItIsDoneInTheFirstFrame) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "wait 0.5\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["scene"], "home");
    ExpectRisesToFullAsItHandsOver(run.state["loading"], FixedFrameSteps());
    EXPECT_EQ(run.state["loading"]["shown"], nlohmann::json({100}));
    EXPECT_EQ(run.state["loading"]["fullAt"], 1);
}

}  // namespace
}  // namespace zx::test
