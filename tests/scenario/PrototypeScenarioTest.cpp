// The line-drawing prototype played through the real binary: a level won and lost, a relaunch that resumes,
// a damaged save file, a refused level file, and the bot through all twelve levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

// Every test makes its own TempDir, so no save leaks from one test to another. Two RunZorvex calls
// on the same TempDir act as a relaunch: the second process sees only what the first one left on
// disk.
const std::vector<std::string> kPrototype = {"--scene", "prototype"};
// Level 1: one road (0) from the unit on node 10 to the big boss on node 7.
constexpr const char* kWinLevelOne = "click BtnNewGame\nwait 0.5\ntap-road 0\nwait 12\n";

// Despite its extension the file holds two plain lines, the level and then the coins: "2\n10\n" is
// level 2 with 10 coins. Tests plant a save by writing this file before the run.
std::string SaveFile(const TempDir& dir) {
    return dir.Path() + "/data/SaveLevel.json";
}

TEST(PrototypeScenarioTest, TheFirstLevelIsWonAndTheSaveFileMovesOn) {
    TempDir dir;
    RunResult run = RunZorvex(dir, kWinLevelOne, kPrototype);
    // Fatal, so that a failed run stops here with its output instead of going on to check a state
    // that means nothing.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& p = run.state["prototype"];
    EXPECT_EQ(run.state["scene"], "prototype");
    EXPECT_EQ(p["screen"], "win");
    EXPECT_EQ(p["unit"]["number"], 16);
    // The script clicks nothing after the road, so the counter and the save move on with the win
    // itself, not with a button on the win screen.
    EXPECT_EQ(p["curLevel"], 2);
    EXPECT_EQ(ReadFile(SaveFile(dir)), "2\n10\n");
}

TEST(PrototypeScenarioTest, ALostFightShowsTheLoseScreenAndHomeLeadsToTheStart) {
    TempDir dir;
    // The game has not run in this folder yet, so the data folder has to be made before a save can
    // be planted in it.
    std::filesystem::create_directories(dir.Path() + "/data");
    WriteFile(SaveFile(dir), "6\n10\n");
    // Level 6: road 1 runs from the unit (20) straight to the big boss (20), and a tie loses.
    RunResult run = RunZorvex(dir, "click BtnNewGame\nwait 0.5\ntap-road 1\nwait 12\n", kPrototype);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["prototype"]["screen"], "lose");
    EXPECT_EQ(run.state["prototype"]["unit"]["shown"], false);
    // The open screen does not outlive a process, so the fight is played again before the Home
    // click. This relies on the loss leaving level 6 in the save, because road 1 is the losing
    // road of that level.
    RunResult home =
        RunZorvex(dir, "click BtnNewGame\nwait 0.5\ntap-road 1\nwait 12\nclick BtnLoseHome\n", kPrototype);
    EXPECT_EQ(home.state["prototype"]["screen"], "start");
}

TEST(PrototypeScenarioTest, ARelaunchResumesTheSavedLevelAndCoins) {
    TempDir dir;
    ASSERT_EQ(RunZorvex(dir, kWinLevelOne, kPrototype).exitCode, 0);
    // No button is clicked, so all that is checked next comes from the save file.
    RunResult again = RunZorvex(dir, "wait 0.2\n", kPrototype);
    const auto& p = again.state["prototype"];
    EXPECT_EQ(p["screen"], "start");
    EXPECT_EQ(p["curLevel"], 2);
    EXPECT_EQ(p["saved"]["level"], 2);
    EXPECT_EQ(p["coinsShown"], "10");
    // New Game takes up the saved level, 2, rather than going back to level 1.
    RunResult play = RunZorvex(dir, "click BtnNewGame\nwait 0.5\n", kPrototype);
    EXPECT_EQ(play.state["prototype"]["level"], 2);
    EXPECT_EQ(play.state["prototype"]["unit"]["number"], 8) << "level 2's unit";
}

TEST(PrototypeScenarioTest, ADamagedSaveFileIsMovedAsideAndTheGameStartsFresh) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/data");
    // A hex escape swallows every hex digit after it. The "g" is not one, so the bytes are 1, 2
    // and then the word; a word starting with a to f would change them.
    WriteFile(SaveFile(dir), "\x01\x02garbage");
    RunResult run = RunZorvex(dir, "click BtnNewGame\nwait 0.5\n", kPrototype);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
    // The old bytes must survive unchanged beside the fresh save, which takes over the original
    // name.
    EXPECT_EQ(ReadFile(SaveFile(dir) + ".damaged"), "\x01\x02garbage");
    EXPECT_EQ(run.state["prototype"]["level"], 1);
    EXPECT_EQ(run.state["prototype"]["saved"]["coins"], 10);
    EXPECT_EQ(ReadFile(SaveFile(dir)), "1\n10\n");
}

TEST(PrototypeScenarioTest, AMalformedLevelFileIsRefusedAndThePlayerStaysOnTheStartScreen) {
    TempDir dir;
    TempDir packaged;
    std::filesystem::create_directories(packaged.Path() + "/prototype");
    WriteFile(packaged.File("prototype/Level1.txt"), "{0,0,0,0,0,0,0,0,0,0,0,0,0,9,1}\n");
    // The child process inherits this variable. It is unset right after the run and before the
    // first ASSERT, which could return early and leave it set for later tests.
    setenv("ZORVEX_DATA", packaged.Path().c_str(), 1);
    RunResult run = RunZorvex(dir, "click BtnNewGame\nwait 0.5\n", kPrototype);
    unsetenv("ZORVEX_DATA");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The message names the file by its path under data/, not by the temporary folder it was
    // really read from.
    EXPECT_NE(
        run.output.find("data/prototype/Level1.txt: 1 lines, a level needs 13; the level is not loaded"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.state["prototype"]["screen"], "start");
    EXPECT_TRUE(run.state["prototype"]["roads"].empty());
}

TEST(PrototypeScenarioTest, TheBotWinsAllTwelveLevels) {
    TempDir dir;
    std::vector<std::string> args = kPrototype;
    args.push_back("--autoplay");
    RunResult run = RunZorvex(dir, "", args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Won 12 of 12 prototype levels. Level reached: 12."), std::string::npos)
        << run.output;
    // Winning level 12 leaves the save at 12, as there is no level 13 to move on to.
    EXPECT_EQ(ReadFile(dir.Path() + "/data/SaveLevel.json"), "12\n10\n");
}

TEST(PrototypeScenarioTest, TheBotPlaysARangeAndRefusesOneBeyondTheTwelfthLevel) {
    TempDir dir;
    // Both ends of the range are played, so 11-12 counts as two levels.
    RunResult range = RunZorvex(dir, "", {"--scene", "prototype", "--autoplay", "11-12"});
    EXPECT_EQ(range.exitCode, 0) << range.output;
    EXPECT_NE(range.output.find("     11  won"), std::string::npos) << range.output;
    EXPECT_NE(range.output.find("Won 2 of 2 prototype levels."), std::string::npos) << range.output;
    // Level 12 exists, but an end beyond it is enough to make the run finish with exit code 2.
    RunResult beyond = RunZorvex(dir, "", {"--scene", "prototype", "--autoplay", "12-13"});
    EXPECT_EQ(beyond.exitCode, 2) << beyond.output;
    EXPECT_NE(beyond.output.find("the prototype has levels 1-12"), std::string::npos) << beyond.output;
}

}  // namespace
}  // namespace zx::test
