// Command-line and script values that cannot be honoured, and output files that cannot be written: each is
// refused or reported with a message and a failing exit code, never run silently.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/Spawn.h"

namespace zx::test {
namespace {

// Runs the binary on one bad input per case and checks its exit code together with a phrase from
// its output. Cases builds the table, and the parameterised test plays each entry in a folder of
// its own. In the table, code 2 stands for input refused up front and code 1 for a run whose
// output could not be written. The last test sends standard output to a full device, so it has no
// text to search and judges by the exit status alone.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    int exitCode;
    // A part of the expected message. For script errors it starts with the line number, as in
    // ":2:" for a fault on the second line.
    const char* said;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

// Ends with quit, so a bad value that was wrongly accepted gives a finished run and a failed
// check, not a hang.
const std::string kShortRun = "wait 0.2\nquit\n";

// 18446744073709551616 is 2^64, one more than a 64-bit unsigned number can hold. A log in a
// missing folder fails on opening and gives 2, while /dev/full opens normally and fails on
// writing, which gives 1.
std::vector<CommandCase> Cases() {
    return {
        {"FrameTimeNotANumber", {"--fixed-dt", "nan", "--autoplay", "1-2"}, "", 2, "not a finite number"},
        {"FrameTimeInfinite", {"--fixed-dt", "inf"}, kShortRun, 2, "not a finite number"},
        {"RunLengthNotANumber", {"--seconds", "nan"}, "", 2, "not a finite number"},
        {"WaitLongerThanADay", {}, "wait 1e9\n", 2, ":1: '1e9' is not a number of seconds"},
        {"WaitNegative", {}, "wait 1\nwait -5\n", 2, ":2: '-5' is not a number of seconds"},
        {"EventsToAFullDevice",
         {"--events", "/dev/full"},
         "wait 2\nad close\nclick BtnStart\nwait 0.5\nquit\n",
         1,
         "cannot write events to /dev/full"},
        {"LogToAFullDevice", {"--log", "/dev/full"}, kShortRun, 1, "cannot write the log to /dev/full"},
        {"StateToAFullDevice", {"--state", "/dev/full"}, kShortRun, 1, "cannot write the state to /dev/full"},
        {"SeedNegative", {"--seed", "-1"}, kShortRun, 2, "'-1' is not a seed"},
        {"SeedPastTwoToTheSixtyFourth", {"--seed", "18446744073709551616"}, kShortRun, 2, "is not a seed"},
        {"SeedWrittenAsAPower", {"--seed", "2^64"}, kShortRun, 2, "'2^64' is not a seed"},
        {"PromoWaitForNotANumberOfSeconds", {}, "promo wait loaded nan\n", 2, ":1: 'nan' is not a number"},
        {"PromoWaitForTooLong", {}, "wait 1\npromo wait media 1e9\n", 2, ":2: '1e9' is not a number"},
        {"PromoWaitForNothingItKnows", {}, "promo wait forever 3\n", 2, "not 'forever'"},
        {"PromoWaitForFramesOfNoNumber", {}, "promo wait video-frames:x 3\n", 2, "not 'video-frames:x'"},
        {"PromoVerbItDoesNotKnow", {}, "promo explode now\n", 2, ":1: 'explode' is not one of the words"},
        {"PromoClickOnNoView", {}, "promo click nothing\n", 2, "'promo click' needs small or full"},
        {"LogInAMissingFolder",
         {"--log", "/nonexistent-folder/zorvex.log"},
         kShortRun,
         2,
         "cannot open the log file"},
    };
}

class HostileCommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostileCommandLineTest, IsRefusedOrReportedWithAFailingExitCode) {
    const CommandCase& c = GetParam();
    TempDir dir;
    RunResult run = RunZorvex(dir, c.script, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    // The code alone would also pass if the run were refused for some other reason; the phrase
    // ties it to this case.
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileCommandLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard output on a full device: what the run printed is lost, so the run must not report success.
TEST(HostileCommandLine, OutputThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // One command that prints and leaves, and one that plays levels, since the two may end by
    // different paths.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"},
          std::vector<std::string>{"--headless", "--data-dir", dir.File("data"), "--autoplay", "1-2"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> command = {ZorvexBinary()};
        command.insert(command.end(), args.begin(), args.end());
        pid_t child = Spawn(command, {{"XDG_CONFIG_HOME", dir.File("config")}}, "/dev/full");
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A death by signal must not pass as a reported failure, and WEXITSTATUS has a meaning
        // only after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace zx::test
