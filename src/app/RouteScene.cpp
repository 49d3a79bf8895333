#include "app/RouteScene.h"

#include <map>

#include "app/UnitTemplates.h"
#include "app/automation/StateDump.h"
#include "core/Log.h"
#include "engine/audio/AudioNullBackend.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "game/route/Character.h"
#include "game/route/LevelController.h"
#include "game/route/RouteLevelFile.h"

namespace zx {
namespace {

constexpr int kLevelCount = 60;
constexpr int kMaxLives = 5;
constexpr int kSecondsPerLife = 600;

constexpr const char* kRouteMode = "route";

std::map<std::string, Resources::PrefabLoader>& ModeLoaders() {
    static std::map<std::string, Resources::PrefabLoader> loaders;
    return loaders;
}

// A flag file names its picture: {"sprite": "flag_red", "size": [w, h]}.
PrefabRef LoadFlag(const std::string& path, const nlohmann::json& document) {
    auto sprite = document.is_object() ? document.find("sprite") : document.end();
    if (!document.is_object() || sprite == document.end() || !sprite->is_string()) {
        Log::Error("data/" + path + ".json: needs a \"sprite\" art name");
        return nullptr;
    }
    Vector2 size{0.45f, 0.6f};
    if (auto given = document.find("size"); given != document.end()) {
        if (!given->is_array() || given->size() != 2 || !(*given)[0].is_number() ||
            !(*given)[1].is_number()) {
            Log::Error("data/" + path + ".json: \"size\" must be [w, h] numbers");
            return nullptr;
        }
        size = {(*given)[0].get<float>(), (*given)[1].get<float>()};
    }
    std::string art = sprite->get<std::string>();
    return MakePrefab("Flag", [art, size](GameObject& root) {
        auto* renderer = root.AddComponent<SpriteRenderer>();
        renderer->sprite = art;
        renderer->size = size;
        renderer->sortingOrder = 6;
    });
}

SoundController* BuildSound(GameObject* root) {
    GameObject* object = NewObject("SoundController", root);
    auto* sound = object->AddComponent<SoundController>();
    sound->backgound = object->AddComponent<AudioSource>();
    for (int id = 0; id < SoundId::kCount; ++id) {
        sound->lstSfx.push_back("sfx_" + std::to_string(id));
    }
    for (int id = 0; id < MusicId::kCount; ++id) {
        sound->lstBgm.push_back("music_" + std::to_string(id));
    }
    return sound;
}

GameManager* BuildManager(GameObject* root) {
    auto* manager = NewObject("GameManager", root)->AddComponent<GameManager>();
    FillUnitTemplates(*manager);
    manager->limitLevel = kLevelCount;
    manager->maxEnergy = kMaxLives;
    manager->restoreDuration = kSecondsPerLife;
    return manager;
}

nlohmann::json LevelState() {
    GameManager* manager = GameManager::Ins;
    if (!manager) {
        return nullptr;
    }
    nlohmann::json state{{"cur", manager->curLevel},
                         {"max", manager->maxLevel},
                         {"limit", manager->limitLevel},
                         {"before", manager->lvBefore},
                         {"mode", manager->LoadedMode()}};
    if (LevelController* level = LevelController::Ins) {
        static const char* kResults[] = {"playing", "won", "lost", "left"};
        state["result"] = kResults[static_cast<int>(level->result)];
    }
    return state;
}

nlohmann::json HeroState() {
    Character* hero = LevelController::Ins ? LevelController::Ins->user.Get() : nullptr;
    if (!hero) {
        return nullptr;
    }
    return {{"army", hero->armyNumber}, {"figures", hero->lstCharChildUser.size()}};
}

nlohmann::json MusicState() {
    SoundController* sound = SoundController::Ins;
    AudioSource* player = sound ? sound->backgound.Get() : nullptr;
    if (!player) {
        return nullptr;
    }
    auto* silent = dynamic_cast<NullAudioBackend*>(&Audio::Backend());
    return {{"id", sound->CurrentMusic()},
            {"volume", player->volume},
            {"paused", silent ? nlohmann::json(silent->Paused()) : nlohmann::json()}};
}

nlohmann::json SoundsState() {
    if (!SoundController::Ins) {
        return nullptr;
    }
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [id, count] : SoundController::Ins->PlayCounts()) {
        counts[std::to_string(id)] = count;
    }
    return counts;
}

nlohmann::json CameraState() {
    if (!Engine::Exists()) {
        return nullptr;
    }
    const Camera& camera = Engine::Get().MainCamera();
    return {{"x", camera.position.x}, {"y", camera.position.y}, {"size", camera.orthographicSize}};
}

nlohmann::json LivesState() {
    GameManager* manager = GameManager::Ins;
    if (!manager) {
        return nullptr;
    }
    return {{"count", manager->totalEnergy}, {"timer", manager->TimerText()}};
}

}  // namespace

PrefabRef LoadMap(const std::string& path, const nlohmann::json& document) {
    // A template that names no mode, or is no object at all, is a route map, whose loader reports what is
    // wrong with it.
    std::string mode = kRouteMode;
    if (auto named = document.is_object() ? document.find("mode") : document.end(); named != document.end()) {
        if (!named->is_string()) {
            Log::Error("data/" + path + ".json: \"mode\" must be a text; the level is not loaded");
            return nullptr;
        }
        mode = named->get<std::string>();
    }
    auto loader = ModeLoaders().find(mode);
    if (loader == ModeLoaders().end()) {
        Log::Error("data/" + path + ".json: no loader for mode '" + mode + "'; the level is not loaded");
        return nullptr;
    }
    return loader->second(path, document);
}

void RegisterMapModeLoader(const std::string& mode, Resources::PrefabLoader loader) {
    ModeLoaders()[mode] = std::move(loader);
}

void RegisterRouteLoaders() {
    RegisterMapModeLoader(kRouteMode, RouteLevelFile::Load);
    Resources::RegisterPrefabLoader("Map/", LoadMap);
    Resources::RegisterPrefabLoader("flag/", LoadFlag);
}

void RegisterRouteState() {
    StateDump::Register("level", LevelState);
    StateDump::Register("hero", HeroState);
    StateDump::Register("music", MusicState);
    StateDump::Register("sounds", SoundsState);
    StateDump::Register("camera", CameraState);
    StateDump::Register("lives", LivesState);
}

RouteParts BuildRouteParts(GameObject* root) {
    RegisterRouteLoaders();
    RegisterRouteState();
    RouteParts parts;
    parts.sound = BuildSound(root);
    parts.manager = BuildManager(root);
    return parts;
}

}  // namespace zx
