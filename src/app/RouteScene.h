// The progress, sound and route-mode parts of the home scene: GameManager, SoundController, the level loaders
// and their state dump sections.
#pragma once

#include <string>

#include "engine/scene/Resources.h"

namespace zx {

class GameObject;
class GameManager;
class SoundController;

struct RouteParts {
    GameManager* manager = nullptr;
    SoundController* sound = nullptr;
};

// Makes the two manager objects (named "GameManager" and "SoundController") under root, or as roots.
RouteParts BuildRouteParts(GameObject* root);
// The loader of "Map/LevelN" templates: the file names its mode ("mode"; a route map when absent) and loads
// through the loader registered for it.
PrefabRef LoadMap(const std::string& path, const nlohmann::json& document);
// The loader of "flag/NAME" templates: {"sprite": art, "size": [w, h]}, null (with a log line) otherwise.
PrefabRef LoadFlag(const std::string& path, const nlohmann::json& document);
// "route" is registered by RegisterRouteLoaders; a later registration of a mode replaces the earlier.
void RegisterMapModeLoader(const std::string& mode, Resources::PrefabLoader loader);
// The loaders of "Map/" and "flag/" templates; BuildRouteParts installs them.
void RegisterRouteLoaders();
void RegisterRouteState();

}  // namespace zx
