// One frame of the largest route level with every unit, the hero's four figures and tweens running, as a
// share of a 60 Hz frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/RouteScene.h"
#include "bench/SilentAudio.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/progress/GameManager.h"
#include "game/route/Character.h"
#include "game/route/LevelController.h"
#include "game/route/PointCs.h"
#include "testing/FakeWallClock.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

int LargestRouteLevel() {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= 47; ++n) {
        if (GameManager::IsBoardLevel(n)) {
            continue;
        }
        auto document = Resources::LoadJson("Map/Level" + std::to_string(n));
        if (document && document->contains("points") && (*document)["points"].size() > most) {
            most = (*document)["points"].size();
            best = n;
        }
    }
    return best;
}

// Units whose skeleton file was found: the frame only pays for posing those.
int LoadedSkeletons(const LevelController& level) {
    int loaded = 0;
    for (const auto& point : level.lstPointAll) {
        if (Character* unit = point->charPoint.Get(); unit && unit->anim && unit->anim->Data()) {
            ++loaded;
        }
    }
    return loaded;
}

void BM_RouteFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Screen::width = 1080;
    Screen::height = 1920;
    Prefs::DeleteAll();
    Clock::SetSource(
        std::make_unique<FakeWallClock>(DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc), 0));
    Audio::SetBackend(std::make_unique<bench::SilentAudio>());
    Resources::ClearPrefabLoaders();
    auto engine = std::make_unique<Engine>();
    BuildRouteParts(nullptr);
    engine->Step(kFrame);
    GameManager::Ins->LoadLevel(LargestRouteLevel());
    engine->Step(kFrame);

    LevelController* level = LevelController::Ins;
    Character* hero = level->user.Get();
    hero->AddChildUser(Character::kMaxFigures);
    // The hero paces up and down for ever with his figures trailing; every unit breathes.
    hero->isUserMove = true;
    DOLocalMoveY(hero->transform(), hero->transform().localPosition.y + 6, 2)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    for (const auto& point : level->lstPointAll) {
        if (Character* unit = point->charPoint.Get(); unit && unit != hero) {
            DOScale(unit->transform(), 1.1f, 0.8).SetLoops(-1, LoopType::Yoyo);
            unit->PlayAnimHero(0, true);
        }
    }
    for (int i = 0; i < 60; ++i) {
        engine->Step(kFrame);
    }

    double spent = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->Step(kFrame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["points"] = double(level->lstPointAll.size());
    state.counters["figures"] = double(hero->lstCharChildUser.size());
    state.counters["tweens"] = double(engine->Tweens().Count());
    state.counters["skeletons_loaded"] = double(LoadedSkeletons(*level));
    state.counters["budget_share_pct"] = spent / double(state.iterations()) / kFrame * 100;
    engine.reset();
    Resources::ClearPrefabLoaders();
}

BENCHMARK(BM_RouteFrame);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
