// The campaign bot killed at fifty moments, each followed by a relaunch on the same data folder: the store
// always opens as it was left, the counters stay in order, coins never go down and the game plays on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/Spawn.h"

namespace zx::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 50;
constexpr int kLimitLevel = 60;
constexpr unsigned kSeed = 20240501;

// `zorvex --headless --autoplay FROM-60` on the data folder of `dir`, as RunZorvex lays it out, output
// dropped.
pid_t StartCampaign(const TempDir& dir, int from) {
    std::vector<std::string> args = {
        ZorvexBinary(),       "--headless", "--data-dir",
        dir.Path() + "/data", "--autoplay", std::to_string(from) + "-" + std::to_string(kLimitLevel)};
    return Spawn(args, {{"XDG_CONFIG_HOME", dir.Path() + "/config"}}, "/dev/null");
}

// SIGKILL now; true when the game was still running, false when it had already ended by itself.
bool Kill(pid_t child) {
    int status = 0;
    bool running = waitpid(child, &status, WNOHANG) == 0;
    if (running) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return running;
}

std::vector<std::string> DamagedFiles(const TempDir& dir) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/data", error)) {
        std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

struct Progress {
    int level = 1;
    int levelMax = 1;
    int coin = 0;
};

// Reads the stored counters through a relaunch of the game, which must start and find its store intact.
Progress Relaunch(const TempDir& dir, const std::string& when) {
    RunResult run = RunZorvex(dir, "wait 0.1\n");
    EXPECT_EQ(run.exitCode, 0) << when << "\n" << run.output;
    EXPECT_EQ(DamagedFiles(dir), std::vector<std::string>{}) << when << "\n" << run.output;
    const nlohmann::json& prefs = run.state["prefs"];
    if (!prefs.is_object()) {
        ADD_FAILURE() << when << ": no preferences in the state dump\n" << run.output;
        return {};
    }
    return {prefs.value("Level", 1), prefs.value("LevelMax", 1), prefs.value("Coin", 0)};
}

struct TimedRun {
    std::string script;
    std::vector<std::string> extra;
};

// The middle of three runs' wall times, each on a fresh data folder: one slow run on a busy machine must
// not stretch the kill moments past the campaign.
Clock::duration MedianRunTime(const TimedRun& timed) {
    std::vector<Clock::duration> times;
    for (int i = 0; i < 3; ++i) {
        TempDir dir;
        auto start = Clock::now();
        RunResult run = RunZorvex(dir, timed.script, timed.extra);
        times.push_back(Clock::now() - start);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

TEST(CrashSafety, KilledAtFiftyMomentsTheCampaignKeepsItsProgressAndPlaysOn) {
    // The kill moments spread over the start-up and the first two levels of a run, timed at this
    // machine's speed: fifty kills then win a score of levels, well short of the last one, where a run
    // would end before its kill.
    auto startUp = MedianRunTime({"quit\n", {}});
    auto level = (MedianRunTime({"", {"--autoplay", "1-3"}}) - startUp) / 3;
    Clock::duration span = startUp + level * 2;
    TempDir dir;
    std::mt19937 random(kSeed);
    Progress before;
    int interrupted = 0;
    int killsSinceAWin = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        pid_t game = StartCampaign(dir, before.level);
        ASSERT_GT(game, 0);
        std::uniform_int_distribution<Clock::rep> moment(0, span.count());
        std::this_thread::sleep_for(Clock::duration(moment(random)));
        bool landed = Kill(game);
        interrupted += landed ? 1 : 0;

        std::string when = "after kill " + std::to_string(kill);
        Progress after = Relaunch(dir, when);
        EXPECT_GE(after.level, 1) << when;
        EXPECT_LE(after.level, after.levelMax) << when;
        EXPECT_LE(after.levelMax, kLimitLevel) << when;
        EXPECT_GE(after.levelMax, before.levelMax) << when;
        EXPECT_GE(after.coin, before.coin) << when;
        if (::testing::Test::HasFailure()) {
            return;
        }
        // A busy machine changes the game's speed as the test goes: a run that ended before its kill
        // shortens the moments, and ten kills in a row that won nothing lengthen them.
        killsSinceAWin = after.levelMax > before.levelMax ? 0 : killsSinceAWin + 1;
        if (!landed) {
            span /= 2;
        } else if (killsSinceAWin >= 10) {
            span = span * 3 / 2;
            killsSinceAWin = 0;
        }
        before = after;
    }
    // Most kills must land in a running game, or this test tests nothing.
    EXPECT_GE(interrupted, kKills * 4 / 5);
    EXPECT_GT(before.levelMax, 1) << "no level was won across the kills";

    // Left alone, the relaunched game plays on from where it stood and wins the next levels.
    int last = std::min(before.level + 2, kLimitLevel);
    RunResult run =
        RunZorvex(dir, "", {"--autoplay", std::to_string(before.level) + "-" + std::to_string(last)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(DamagedFiles(dir), std::vector<std::string>{});
    const nlohmann::json& prefs = run.state["prefs"];
    EXPECT_GE(prefs.value("Coin", 0), before.coin + 2 * (last - before.level + 1));
    EXPECT_GE(prefs.value("LevelMax", 1), std::min(last + 1, kLimitLevel));
}

}  // namespace
}  // namespace zx::test
