// Route level files (data/Map/LevelN.json): reading and checking them, and the level template made from one.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

struct RoutePointData {
    TypePoint kind = TypePoint::None;
    int army = 0;
    Vector2 pos;
    std::vector<int> connect;  // indices into the level's points
};

struct RouteTutorialStep {
    Vector2 pos;
    std::string text;
};

struct RouteLevelData {
    std::vector<RoutePointData> points;
    std::vector<Vector2> hints;
    std::vector<RouteTutorialStep> tutorial;
    std::string background = "map_background";
};

class RouteLevelFile {
  public:
    // Checks a document; on any fault logs one line naming `file` and the fault, and returns nullopt.
    // minTutorialSteps: how many tutorial steps the level must carry (level 1 needs two).
    static std::optional<RouteLevelData> Parse(const nlohmann::json& document, const std::string& file,
                                               size_t minTutorialSteps = 0);
    // The level template: its root carries the LevelController; roads and hint numbers are made here.
    static PrefabRef MakePrefab(const std::string& name, RouteLevelData data);
    // The template loader for "Map/LevelN" paths holding a route map; null for a bad file.
    static PrefabRef Load(const std::string& path, const nlohmann::json& document);

    // The parts every route level shares.
    static const PrefabRef& ArrowTemplate();
    static const PrefabRef& RoadTemplate();
};

}  // namespace zx
