// What recording a session costs a frame: the recorder's work before and after a frame of a route level in
// play (the pointer moving, as under a player's hand, and the frame's line written to the file), as a share
// of a 60 Hz frame and of the frame it records, measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScreenTargets.h"
#include "app/recording/SessionRecorder.h"
#include "app/recording/SettingsInForce.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "game/route/LevelController.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_RecorderPerFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    std::string folder =
        std::filesystem::temp_directory_path() / ("zorvex-bench-" + std::to_string(getpid()));
    Screen::width = 540;
    Screen::height = 960;
    RunOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.prefs = {{"RemoveAds", "1"}};
    GameSession session(options);
    if (!session.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    ScriptContext context(session);
    context.RunFor(1);
    std::optional<Vector2> play = ButtonScreenPoint("BtnStart");
    if (!play) {
        state.SkipWithError("no Play button");
        return;
    }
    context.ClickScreen(*play);
    context.RunFor(1);
    if (!LevelController::Ins) {
        state.SkipWithError("the level did not start");
        return;
    }

    Engine& engine = session.GetEngine();
    RecordingStart start;
    start.version = "bench";
    start.screenWidth = Screen::width;
    start.screenHeight = Screen::height;
    start.settings = SettingsInForce(options);
    start.prefs = Prefs::All();
    SessionRecorder recorder;
    if (!recorder.Open(folder + "/bench.rec", start, engine)) {
        state.SkipWithError("the recording could not be opened");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration recording{};
    Clock::duration frames{};
    float x = -1;
    for (auto _ : state) {
        // Two moves a frame, as a mouse sends them; the pointer stays over the map, off every button.
        x = x > 1 ? -1 : x + 0.01f;
        for (float dy : {0.f, 0.02f}) {
            engine.GetInput().Queue({PointerAction::Kind::Move, {270 + 96 * x, 300 + dy}});
        }
        auto t0 = Clock::now();
        recorder.BeginFrame(engine, kFrame);
        auto t1 = Clock::now();
        session.Frame(kFrame);
        auto t2 = Clock::now();
        recorder.EndFrame(kFrame);
        auto t3 = Clock::now();
        recording += (t1 - t0) + (t3 - t2);
        frames += t2 - t1;
    }
    double perFrame = std::chrono::duration<double>(recording).count() / double(state.iterations());
    state.counters["recorder_us"] = perFrame * 1e6;
    state.counters["share_of_60hz_frame_pct"] = perFrame / kFrame * 100;
    state.counters["share_of_recorded_frame_pct"] = std::chrono::duration<double>(recording).count() /
                                                    std::chrono::duration<double>(frames).count() * 100;
    session.Finish();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_RecorderPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
