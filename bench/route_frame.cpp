// One frame of a route level with every unit, the hero's four figures and tweens running, as a share of a
// 60 Hz frame budget: the largest shipped level, and generated ones of 100 points and at the level file's
// limit of 1,000 (read through a data folder that shows the shipped data with that level in place of level
// 47), which show how the frame grows with the points.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/RouteScene.h"
#include "bench/SilentAudio.h"
#include "core/Clock.h"
#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "game/route/RoutePoint.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kGeneratedLevel = 47;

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

// A grid of points joined to their neighbours: the hero in one corner, the boss in the other, enemies,
// prisoners and items between.
nlohmann::json GridLevel(int columns, int rows) {
    static const char* kKinds[] = {"MEnemy", "Prisoner", "MEnemy", "ItemX2", "Trap", "Prisoner2"};
    nlohmann::json points = nlohmann::json::array();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            int i = row * columns + col;
            nlohmann::json connect = nlohmann::json::array();
            for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                int c = col + dc, r = row + dr;
                if (c >= 0 && c < columns && r >= 0 && r < rows) {
                    connect.push_back(r * columns + c);
                }
            }
            bool last = i == columns * rows - 1;
            std::string kind = i == 0 ? "User" : last ? "Boss" : kKinds[i % 6];
            points.push_back({{"kind", kind},
                              {"army", kind == "ItemX2" ? 0
                                       : kind == "Trap" ? -2
                                                        : 5 + i % 40},
                              {"pos", {(col - columns / 2) * 1.2, (row - rows / 2) * 1.2}},
                              {"connect", connect}});
        }
    }
    return {{"points", points}, {"hints", nlohmann::json::array()}};
}

// The shipped data seen through links, with the generated level in place of one level file.
std::string OverlayWithGridLevel(int columns, int rows) {
    namespace fs = std::filesystem;
    fs::path shipped = DataRoot();
    fs::path overlay = fs::temp_directory_path() / "zorvex-bench-route-grid";
    fs::remove_all(overlay);
    fs::create_directories(overlay / "Map");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() != "Map") {
            fs::create_symlink(entry.path(), overlay / entry.path().filename());
        }
    }
    std::string replaced = "Level" + std::to_string(kGeneratedLevel) + ".json";
    for (const auto& entry : fs::directory_iterator(shipped / "Map")) {
        if (entry.path().filename() != replaced) {
            fs::create_symlink(entry.path(), overlay / "Map" / entry.path().filename());
        }
    }
    std::ofstream(overlay / "Map" / replaced) << GridLevel(columns, rows).dump();
    return overlay.string();
}

void MeasureRouteFrame(benchmark::State& state, int levelNumber) {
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
    engine->Step(kFrame);
    GameManager::Ins->LoadLevel(levelNumber);
    engine->Step(kFrame);

    LevelController* level = LevelController::Ins;
    Character* hero = level ? level->user.Get() : nullptr;
    if (!hero) {
        state.SkipWithError("the level did not load");
        return;
    }
    hero->AddChildUser(Character::kMaxFigures, GameManager::Ins->msoldier);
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

void BM_RouteFrame(benchmark::State& state) {
    MeasureRouteFrame(state, LargestRouteLevel());
}

void MeasureGridFrame(benchmark::State& state, int columns, int rows) {
    std::string overlay = OverlayWithGridLevel(columns, rows);
    SetDataRoot(overlay);
    MeasureRouteFrame(state, kGeneratedLevel);
    SetDataRoot("");
    std::filesystem::remove_all(overlay);
}

void BM_RouteFrameOfAHundredPoints(benchmark::State& state) {
    MeasureGridFrame(state, 10, 10);
}

void BM_RouteFrameAtFileLimit(benchmark::State& state) {
    MeasureGridFrame(state, 40, 25);
}

BENCHMARK(BM_RouteFrame);
BENCHMARK(BM_RouteFrameOfAHundredPoints);
BENCHMARK(BM_RouteFrameAtFileLimit);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
