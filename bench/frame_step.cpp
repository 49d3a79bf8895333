// Cost of one engine frame with a busy scene: behaviours, running sequences and looping tweens.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/Tween.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Engine.h"

namespace {

constexpr int kObjects = 1000;
constexpr double kFrame = 1.0 / 60.0;

// A behaviour with per-frame work and a sequence that waits on the game clock and on frames.
class Ticker : public zx::Behaviour {
  public:
    int updates = 0;
    int beats = 0;

    void Start() override { StartCoroutine(Beat()); }
    void Update() override { ++updates; }

  private:
    zx::Co Beat() {
        for (;;) {
            co_await zx::Wait(0.1);
            ++beats;
            co_await zx::NextFrame();
        }
    }
};

void BM_FrameStep(benchmark::State& state) {
    zx::Engine engine;
    Ticker* first = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        zx::GameObject* object = zx::NewObject("Ticker");
        auto* ticker = object->AddComponent<Ticker>();
        first = first ? first : ticker;
        zx::DOLocalMoveX(object->transform, 1, 0.7).SetLoops(-1, zx::LoopType::Yoyo);
    }
    // Past the first frame, so every Start has run and every sequence and tween is under way.
    engine.Step(kFrame);

    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    if (state.iterations() > 10 && (first->beats == 0 || engine.Tweens().Count() != kObjects)) {
        state.SkipWithError("the scene went idle: sequences or tweens stopped");
    }
    const double perFrame = spent.count() / static_cast<double>(state.iterations());
    state.counters["frame_share_pct"] = 100.0 * perFrame / kFrame;
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
