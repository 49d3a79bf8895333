// The desktop frame on the busiest route level at 1080 x 1920, as main-thread CPU time and as a share of a
// 60 Hz frame: the whole frame (game step, drawing and presenting) and the drawing alone.
// Runs on SDL's dummy video driver (the software renderer) unless SDL_VIDEODRIVER names another, such as
// "offscreen" for OpenGL through EGL. Where that OpenGL is itself software (Mesa's llvmpipe), its vertex and
// set-up work runs on this thread and counts here, though a graphics card would do it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/GameSession.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScriptRunner.h"
#include "bench/ThreadClock.h"
#include "core/Log.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Screen.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "game/route/RoutePoint.h"
#include "platform/sdl/window/DesktopView.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The route level with the most points (level 47 is a zone level).
constexpr int kBusiestLevel = 20;

using bench::ThreadSeconds;

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Into the level, past the launch interstitial, with every figure the hero can have, the hero pacing and
// every unit playing an animation.
bool EnterBusyLevel(GameSession& session, const std::string& folder) {
    std::string path = folder + "/enter.txt";
    FILE* script = std::fopen(path.c_str(), "w");
    if (!script) {
        return false;
    }
    std::fputs("wait 1.5\nad close\nwait 0.5\nclick BtnStart\nwait 1.5\nad close\nwait 0.5\n", script);
    std::fclose(script);
    CommandSet commands = BuildCommandSet();
    auto lines = LoadScript(path, commands);
    if (!lines) {
        return false;
    }
    RunScript(session, *lines, commands);
    LevelController* level = LevelController::Ins;
    Character* hero = level ? level->user.Get() : nullptr;
    if (!hero) {
        return false;
    }
    hero->AddChildUser(Character::kMaxFigures, GameManager::Ins->msoldier);
    hero->isUserMove = true;
    DOLocalMoveY(hero->transform(), hero->transform().localPosition.y + 6, 2)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    for (const auto& point : level->lstPointAll) {
        if (Character* unit = point->charPoint.Get(); unit && unit != hero) {
            unit->PlayAnimHero(0, true);
        }
    }
    return true;
}

template <class View>
void MeasureFrames(benchmark::State& state, View& view) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEnabled(false);
    std::string folder = (std::filesystem::temp_directory_path() / "zorvex-bench-desktop").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Screen::width = 1080;
    Screen::height = 1920;
    RunOptions options;
    options.dataDir = folder + "/data";
    options.prefs = {{"Level", std::to_string(kBusiestLevel)}, {"LevelMax", std::to_string(kBusiestLevel)}};
    auto session = std::make_unique<GameSession>(options);
    if (!session->Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    Engine& engine = session->GetEngine();
    double drawing = 0;
    engine.SetRenderer([&] {
        double start = ThreadSeconds();
        view.Render(engine);
        drawing += ThreadSeconds() - start;
    });
    if (!EnterBusyLevel(*session, folder)) {
        state.SkipWithError("the route level did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) {
        session->Frame(kFrame);
    }

    drawing = 0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double cpuStart = ThreadSeconds(), wallStart = WallSeconds();
        session->Frame(kFrame);
        cpu += ThreadSeconds() - cpuStart;
        wall += WallSeconds() - wallStart;
    }
    double n = double(state.iterations());
    state.counters["frame_cpu_ms"] = cpu / n * 1000;
    state.counters["frame_cpu_share_pct"] = cpu / n / kFrame * 100;
    state.counters["draw_cpu_ms"] = drawing / n * 1000;
    state.counters["draw_cpu_share_pct"] = drawing / n / kFrame * 100;
    state.counters["frame_wall_ms"] = wall / n * 1000;
    session->Finish();
    session.reset();
    std::filesystem::remove_all(folder);
}

void BM_DesktopFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    sdl::DesktopView view;
    std::string error;
    if (!view.Open(1080, 1920, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(view.GetWindow().RendererName());
    MeasureFrames(state, view);
}

BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
