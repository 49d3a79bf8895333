// Cost of the end-of-frame preference commit while the lives display rewrites its three keys every frame, and
// of a level end: the commit of its result, the log folded into the file and the last-good copy refreshed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ThreadClock.h"
#include "core/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

// A time text in the form the game stores, different for every frame.
std::string TimeText(int frame) {
    char text[32];
    std::snprintf(text, sizeof text, "12/22/2026 %d:%02d:%02d PM", 1 + frame / 3600 % 12, frame / 60 % 60,
                  frame % 60);
    return text;
}

// Opens a store in a fresh folder holding as many keys as the game keeps.
bool OpenStore(const fs::path& dir) {
    fs::remove_all(dir);
    if (!zx::Prefs::Open((dir / "prefs.db").string())) {
        return false;
    }
    for (int i = 0; i < 40; ++i) {
        zx::Prefs::SetInt("ALARM_DailyAlarm" + std::to_string(i), i);
    }
    zx::Prefs::SetString("APIInfo", std::string(2000, 'x'));
    zx::Prefs::Save();
    return true;
}

void RunFrames(benchmark::State& state, bool change) {
    fs::path dir = fs::temp_directory_path() / ("zorvex-bench-prefs-" + std::to_string(getpid()));
    if (!OpenStore(dir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int frame = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame += change ? 1 : 0;
        zx::Prefs::SetInt("TotalEnergy", frame);
        zx::Prefs::SetString("NextEnergyTime", TimeText(frame + 300));
        zx::Prefs::SetString("LastAddedTime", TimeText(frame));
        zx::Prefs::CommitIfDirty();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["frame_share_pct"] =
        benchmark::Counter(100.0 * elapsed.count() / kFrameSeconds, benchmark::Counter::kAvgIterations);
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    fs::remove_all(dir);
}

void BM_CommitThreeChangedKeys(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_CommitThreeUnchangedKeys(benchmark::State& state) {
    RunFrames(state, false);
}

// What a level end adds to its frame: the counters, coins and lives written, then the checkpoint and copy.
void BM_LevelEndCheckpointAndLastGoodCopy(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("zorvex-bench-checkpoint-" + std::to_string(getpid()));
    if (!OpenStore(dir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int level = 0;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = zx::bench::ThreadSeconds();
    for (auto _ : state) {
        ++level;
        zx::Prefs::SetInt("Level", level);
        zx::Prefs::SetInt("LevelMax", level);
        zx::Prefs::SetInt("Coin", level * 30);
        zx::Prefs::CheckpointAfterNextCommit();
        zx::Prefs::CommitIfDirty();
    }
    double cpu = zx::bench::ThreadSeconds() - cpuStart;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The wall share includes waiting for the disk's syncs, which the frame waits for too; the working share
    // is the game's own time.
    state.counters["frame_share_pct"] =
        benchmark::Counter(100.0 * elapsed.count() / kFrameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["working_frame_share_pct"] =
        benchmark::Counter(100.0 * cpu / kFrameSeconds, benchmark::Counter::kAvgIterations);
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    fs::remove_all(dir);
}

BENCHMARK(BM_CommitThreeChangedKeys)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitThreeUnchangedKeys)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelEndCheckpointAndLastGoodCopy)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
