// One frame of the busiest zone level mid-chase, path searches included, as a share of a 60 Hz frame budget.
// The chasers never arrive (their reach is taken away) and the hero paces, so the chase and its searches go
// on for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/RouteScene.h"
#include "app/ZoneScene.h"
#include "bench/SilentAudio.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Chaser.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

// Scans the level files for the heaviest zone level, builds the route and zone parts on a new
// engine and loads that level through GameManager. Each rope head is then dragged to its hinted
// pillar, the hero is set pacing and sixty frames pass untimed before the measured loop. Only
// Engine::Step falls between the two clock readings. The chasers' search totals are read on both
// sides of the loop, so that only searches made inside it are reported.
constexpr double kFrame = 1.0 / 60.0;

// The zone level with the most pieces to update and search around.
int BusiestZoneLevel() {
    // Stays 0 when no file has the mode "zone", and the caller passes that number on to LoadLevel
    // as it is.
    int best = 0;
    size_t most = 0;
    for (int n = 1; n <= 60; ++n) {
        auto document = Resources::LoadJson("Map/Level" + std::to_string(n));
        if (!document || !document->is_object() || document->value("mode", "") != "zone") {
            continue;
        }
        size_t pieces = 0;
        for (const char* key : {"zones", "chasers", "stones", "walls", "pillars"}) {
            pieces += document->contains(key) ? (*document)[key].size() : 0;
        }
        // The loop above has counted the chasers once, so each weighs five in total: 2 chasers, 3
        // walls and 1 zone give 6 + 8 = 14.
        pieces += 4 * (*document)["chasers"].size();
        // The strict comparison keeps the lowest-numbered level on a tie.
        if (pieces > most) {
            most = pieces;
            best = n;
        }
    }
    return best;
}

// Plays one finger drag between two world points over four frames. Press, move and release are
// each followed by a step of their own, so no two of them share a frame, and the finger rests on
// the target for one extra frame before it lifts.
void Drag(Engine& engine, Vector3 from, Vector3 to) {
    Camera& camera = engine.MainCamera();
    engine.GetInput().Queue({PointerAction::Kind::Down, camera.WorldToScreenPoint(from)});
    engine.Step(kFrame);
    engine.GetInput().Queue({PointerAction::Kind::Move, camera.WorldToScreenPoint(to)});
    engine.Step(kFrame);
    engine.Step(kFrame);
    engine.GetInput().Queue({PointerAction::Kind::Up, camera.WorldToScreenPoint(to)});
    engine.Step(kFrame);
}

void BM_ZoneFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Screen::width = 1080;
    Screen::height = 1920;
    Prefs::DeleteAll();
    Clock::SetSource(
        std::make_unique<SteppedWallClock>(DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc), 0));
    Audio::SetBackend(std::make_unique<bench::SilentAudio>());
    Resources::ClearPrefabLoaders();
    auto engine = std::make_unique<Engine>();
    BuildRouteParts(nullptr);
    BuildZoneParts();
    engine->Step(kFrame);
    int number = BusiestZoneLevel();
    GameManager::Ins->LoadLevel(number);
    engine->Step(kFrame);
    engine->Step(kFrame);
    ChaseLevel* level = ChaseLevel::Ins;
    // The loop below reads hint entries 0 and 1, so any other count ends the run here.
    if (!level || level->hintPillars.size() != 2) {
        state.SkipWithError("no zone level with a proved placement");
        return;
    }
    level->reach = -1;
    for (size_t i = 0; i < 2; ++i) {
        const Pillar* pillar = level->lstPillar[size_t(level->hintPillars[i])].Get();
        Drag(*engine, level->lstHead[i]->transform().Position(), pillar->posSnap->transform.Position());
    }
    GameObject* hero = level->HeroObject();
    // The end value is absolute, hence the current x plus 1.5. One way takes 2 seconds, so there
    // and back is 240 frames.
    DOLocalMoveX(hero->transform, hero->transform.localPosition.x + 1.5f, 2)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 60; ++i) {
        engine->Step(kFrame);
    }

    int searchesBefore = 0;
    for (const auto& chaser : level->aiArr) {
        searchesBefore += chaser && chaser->ai ? chaser->ai->Searches() : 0;
    }
    double spent = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->Step(kFrame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Starting from the negated earlier total leaves the difference: 40 before and 100 after give
    // 60.
    int searches = -searchesBefore;
    int chasing = 0;
    for (const auto& chaser : level->aiArr) {
        searches += chaser && chaser->ai ? chaser->ai->Searches() : 0;
        chasing += chaser && chaser->state == Chaser::State::Chasing ? 1 : 0;
    }
    state.counters["level"] = number;
    state.counters["chasing"] = chasing;
    state.counters["searches_per_frame"] = double(searches) / double(state.iterations());
    // For example, 0.1 s over 120 frames is 0.83 ms a frame, or 5 percent of 16.67 ms.
    state.counters["budget_share_pct"] = spent / double(state.iterations()) / kFrame * 100;
    engine.reset();
    Resources::ClearPrefabLoaders();
}

BENCHMARK(BM_ZoneFrame);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
