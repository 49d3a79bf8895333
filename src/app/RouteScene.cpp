/*
 * Makes the sound and game manager objects, and installs the loaders that turn JSON templates into
 * prefabs and the functions that report game state. A map document passes through LoadMap, which
 * finds the loader for its mode in a shared table, so a mode must be registered before a level of
 * it is loaded. The state functions look up the live objects at the moment of the dump and give
 * null when what they describe does not exist.
 */
#include "app/RouteScene.h"

#include <map>
#include <optional>

#include "app/UnitTemplates.h"
#include "app/automation/StateDump.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/json/JsonReader.h"
#include "engine/audio/AudioNullBackend.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "game/route/LevelController.h"
#include "game/route/RouteLevelFile.h"

namespace zx {
namespace {

constexpr int kLevelCount = 60;
constexpr int kMaxLives = 5;
constexpr int kSecondsPerLife = 600;

constexpr const char* kRouteMode = "route";
// A flag's side in world units: a flag larger than the map is a typing error.
constexpr double kMinFlagSide = 0.01;
constexpr double kMaxFlagSide = 20;

// Built on first use, so a mode can be registered even while other files' globals are still being
// set up, without relying on their order.
std::map<std::string, Resources::PrefabLoader>& ModeLoaders() {
    static std::map<std::string, Resources::PrefabLoader> loaders;
    return loaders;
}

SoundController* BuildSound(GameObject* root) {
    GameObject* object = NewObject("SoundController", root);
    auto* sound = object->AddComponent<SoundController>();
    sound->backgound = object->AddComponent<AudioSource>();
    // The id is both the list index and the number in the asset name: id 0 gives sfx_0, id 1 gives
    // sfx_1. Skipping or reordering an entry would shift the sounds after it.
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
    // Every level's result reaches the store's file itself, not only its log.
    manager->OnLevelWon.Subscribe([](int) { Prefs::CheckpointAfterNextCommit(); });
    manager->OnLevelLost.Subscribe([](int) { Prefs::CheckpointAfterNextCommit(); });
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
    // Without a level controller the result key is left out, rather than set to null.
    if (LevelController* level = LevelController::Ins) {
        // Indexed by the enumerator's number, so the names must keep the order of the result type,
        // and a new enumerator needs a name here or the index runs past the array.
        static const char* kResults[] = {"playing", "won", "lost", "left"};
        state["result"] = kResults[static_cast<int>(level->result)];
    }
    return state;
}

nlohmann::json HeroState() {
    // Covers both a missing level controller and a level whose user is not set.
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
    // Only the null backend is asked whether it is paused. With a different one the cast gives
    // null and the field is JSON null, which keeps unknown apart from false.
    auto* silent = dynamic_cast<NullAudioBackend*>(&Audio::Backend());
    return {{"id", sound->CurrentMusic()},
            {"volume", player->volume},
            {"paused", silent ? nlohmann::json(silent->Paused()) : nlohmann::json()}};
}

nlohmann::json SoundsState() {
    if (!SoundController::Ins) {
        return nullptr;
    }
    // Starts as an object so that no plays at all dumps as {} and not as null; JSON keys are text,
    // hence the converted ids.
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
    if (document.is_object()) {
        json::JsonReader reader(document);
        mode = reader.StringOr("mode", kRouteMode);
        // A fault found while reading the mode ends here; it does not fall back to the route
        // loader.
        if (!reader.Ok()) {
            Log::Error("data/" + path + ".json: " + reader.Fault() + "; the level is not loaded");
            return nullptr;
        }
    }
    auto loader = ModeLoaders().find(mode);
    if (loader == ModeLoaders().end()) {
        Log::Error("data/" + path + ".json: no loader for mode '" + mode + "'; the level is not loaded");
        return nullptr;
    }
    return loader->second(path, document);
}

PrefabRef LoadFlag(const std::string& path, const nlohmann::json& document) {
    json::JsonReader reader(document);
    Vector2 size{0.45f, 0.6f};
    std::optional<std::string> art;
    // Faults gather in the reader, so the single check below covers the member names, the sprite
    // and the size. An absent size is no fault and keeps the default of 0.45 by 0.6.
    if (reader.ObjectWith({"sprite", "size"})) {
        art = reader.String("sprite");
        if (auto given = reader.Has("size") ? reader.Field("size") : std::nullopt) {
            // Bounded first: a value past the float range would not survive the narrowing.
            if (auto wh = given->AsNumbers(2, 2, kMinFlagSide, kMaxFlagSide)) {
                size = {static_cast<float>((*wh)[0]), static_cast<float>((*wh)[1])};
            }
        }
    }
    if (!reader.Ok()) {
        Log::Error("data/" + path + ".json: " + reader.Fault() + "; the flag is not loaded");
        return nullptr;
    }
    // Reading *art depends on the check above having turned away a document without a sprite. The
    // lambda takes copies, since it can run after this function has returned.
    return MakePrefab("Flag", [art = *art, size](GameObject& root) {
        auto* renderer = root.AddComponent<SpriteRenderer>();
        renderer->sprite = art;
        renderer->size = size;
        renderer->sortingOrder = 6;
    });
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
    // The loaders go in before the manager exists, so nothing can ask it for a map while no loader
    // is there.
    RegisterRouteLoaders();
    RegisterRouteState();
    RouteParts parts;
    parts.sound = BuildSound(root);
    parts.manager = BuildManager(root);
    return parts;
}

}  // namespace zx
