// The loading screen through the real binaries: in a window, where the sounds are synthesised on a worker,
// its share rises frame by frame and is full on the very frame the home scene takes over; headless, where
// nothing is made ahead, it is done in its first frame, the same on every machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// One step a sound, one a skeleton, and the first level's file.
int StartUpSteps() {
    return PackagedFiles("sound") + PackagedFiles("skeletons") + 1;
}

void ExpectRisesToFullAsItHandsOver(const nlohmann::json& loading) {
    ASSERT_TRUE(loading.is_object());
    EXPECT_EQ(loading["steps"], StartUpSteps());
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

TEST(LoadingScenario, InAWindowTheBarRisesWhileTheSoundsAreMadeAndIsFullAsTheMenuComes) {
    TempDir dir;
    RunResult run =
        RunZorvexWindow(dir, "wait 0.5\nquit\n", {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                        {"--window", "180x320"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["scene"], "home");
    ExpectRisesToFullAsItHandsOver(run.state["loading"]);
    EXPECT_GT(run.state["loading"]["shown"].size(), 2u) << "the synthesis takes several frames";
    EXPECT_LT(run.state["loading"]["shown"][0].get<int>(), 100);
}

TEST(LoadingScenario, HeadlessItIsDoneInTheFirstFrame) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "wait 0.5\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["scene"], "home");
    ExpectRisesToFullAsItHandsOver(run.state["loading"]);
    EXPECT_EQ(run.state["loading"]["shown"], nlohmann::json({100}));
    EXPECT_EQ(run.state["loading"]["fullAt"], 1);
}

}  // namespace
}  // namespace zx::test
