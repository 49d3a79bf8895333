// Loading the densest route level the loader's caps let through (1000 points, 4000 roads, 256 hints): the
// file read into level data and the level template copied, as GameManager.LoadLevel does.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/route/RouteLevelFile.h"

namespace zx {
namespace {

constexpr int kPoints = 1000;
constexpr int kReach = 2;  // roads to the two nearest points on either side: 4 a point, 4000 in all
constexpr int kHints = 256;

std::string DenseLevelText() {
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i < kPoints; ++i) {
        std::vector<int> connect;
        for (int step = 1; step <= kReach; ++step) {
            connect.push_back((i + step) % kPoints);
            connect.push_back((i - step + kPoints) % kPoints);
        }
        points.push_back({{"kind", i == 0 ? "User" : "MEnemy"},
                          {"army", 1},
                          {"pos", {i % 40, i / 40}},
                          {"connect", connect}});
    }
    nlohmann::json hints = nlohmann::json::array();
    for (int i = 0; i < kHints; ++i) {
        hints.push_back({0, i % 10});
    }
    return nlohmann::json{{"points", points}, {"hints", hints}}.dump();
}

void BM_DenseRouteLevelLoad(benchmark::State& state) {
    Log::SetEnabled(false);
    std::string text = DenseLevelText();
    Engine engine;
    for (auto _ : state) {
        std::optional<nlohmann::json> document = Resources::ParseJson(text, "dense");
        PrefabRef prefab = RouteLevelFile::Load("Map/Level9", *document);
        GameObject* level = Instantiate(prefab);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        engine.Destroy(level);
        engine.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(text.size());
}

BENCHMARK(BM_DenseRouteLevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
