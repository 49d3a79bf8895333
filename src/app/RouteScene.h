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
// The loader of "Map/LevelN" templates: a route map, unless the file's "mode" names another mode, which then
// loads through the loader registered for it.
PrefabRef LoadMap(const std::string& path, const nlohmann::json& document);
// "Map/LevelN" files carry a route map unless their "mode" names another; other modes load through here.
void RegisterMapModeLoader(const std::string& mode, Resources::PrefabLoader loader);
// The loaders of "Map/" and "flag/" templates; BuildRouteParts installs them.
void RegisterRouteLoaders();
void RegisterRouteState();

}  // namespace zx
