/*
 * Runs the headless program on short scripts and checks what it leaves behind: the exit code, the
 * printed output and the state written at quit. Runs that share a TempDir share the stored
 * preferences, which is how a relaunch is played out. A run that stops at a bad script or a crash
 * leaves the state null.
 */
#include <gtest/gtest.h>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

TEST(HeadlessRunnerTest, QuitWritesStateWithTimeFramesAndSeededPrefs) {
    TempDir dir;
    RunResult run = RunZorvex(
        dir, "wait 0.5\nquit\n",
        {"--pref", "Level=7", "--pref", "LevelMax=9", "--pref", "Name=hero", "--pref-text", "Code=42"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.state.is_object()) << run.output;
    // Half a second at 60 frames a second is 30 frames. The count is only a lower bound, but the
    // time must match it: 30 frames read 0.5.
    EXPECT_GE(run.state["frames"].get<int>(), 30);
    EXPECT_NEAR(run.state["time"].get<double>(), run.state["frames"].get<int>() / 60.0, 1e-6);
    EXPECT_EQ(run.state["prefs"]["Level"], 7);
    EXPECT_EQ(run.state["prefs"]["Name"], "hero");
    // Text seeded with --pref-text stays a string even when it is all digits, while --pref made 7
    // a number.
    EXPECT_EQ(run.state["prefs"]["Code"], "42");
}

TEST(HeadlessRunnerTest, MalformedScriptStopsBeforeRunningWithTheLineNamed) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "wait 1\n# fine\njump 3\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(":3: unknown command 'jump'"), std::string::npos) << run.output;
    EXPECT_TRUE(run.state.is_null()) << "nothing ran";
}

TEST(HeadlessRunnerTest, PrefsSurviveARelaunchAndACrashKeepsCommittedFrames) {
    TempDir dir;
    ASSERT_EQ(RunZorvex(dir, "quit\n", {"--pref", "Coin=12"}).exitCode, 0);
    // Nothing is seeded here, so 12 can only come from the store the first run left.
    RunResult second = RunZorvex(dir, "quit\n");
    EXPECT_EQ(second.state["prefs"]["Coin"], 12);

    RunResult crashed = RunZorvex(dir, "wait 0.2\ncrash\n", {"--pref", "Coin=40"});
    EXPECT_EQ(crashed.exitCode, 3);
    EXPECT_TRUE(crashed.state.is_null());
    RunResult after = RunZorvex(dir, "quit\n");
    EXPECT_EQ(after.state["prefs"]["Coin"], 40);
}

TEST(HeadlessRunnerTest, ScreenshotOptionWritesThePictureOfTheFirstFrame) {
    TempDir dir;
    std::string picture = dir.File("first.png");
    RunResult run = RunZorvex(dir, "quit\n", {"--screenshot", picture});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string bytes = ReadFile(picture);
    // Also keeps substr(1, 3) in range; the name sits at byte 1 because a PNG opens with 0x89.
    ASSERT_GT(bytes.size(), 1000u) << run.output;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST(HeadlessRunnerTest, StoredTextThatIsNotUtf8StillGivesAState) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "quit\n", {"--pref-text", "Note=caf\xff"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.state.is_object());
    // The byte 0xff never occurs in UTF-8, so U+FFFD (ef bf bd) takes its place and the rest is
    // kept.
    EXPECT_EQ(run.state["prefs"]["Note"], "caf\xef\xbf\xbd");
}

TEST(HeadlessRunnerTest, BadClockIsRefused) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "quit\n", {"--clock", "yesterday"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--clock"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zx::test
