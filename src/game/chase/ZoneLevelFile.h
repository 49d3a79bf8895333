// Zone level files (data/Map/LevelN.json with "mode": "zone"): reading and checking them, and the level
// template made from one.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

struct ZoneData {
    TypePoint kind = TypePoint::None;
    int army = 0;
    Vector2 pos;
};

struct ChaserData {
    TypePoint kind = TypePoint::MEnemy;
    int army = 0;
    Vector2 pos;
};

struct PillarData {
    Vector2 pos;
    Vector2 snap;  // the snap point, relative to the pillar
};

struct WallData {
    Vector2 min;
    Vector2 max;
};

struct ZoneLevelData {
    Vector2 gridOrigin;
    int cols = 0;
    int rows = 0;
    float cell = 0.35f;
    float speed = 1.5f;
    double repath = 0.5;
    std::vector<ZoneData> zones;
    std::vector<ChaserData> chasers;
    Vector2 head1;
    Vector2 head2;
    std::vector<PillarData> pillars;
    std::vector<Vector2> stones;
    std::vector<WallData> walls;
    std::vector<int> hint;  // the pillar of head 1 and of head 2 in the winning placement; empty if none
    bool tutorial = false;  // a hand shows the first move of the hint: head 1 onto its pillar
    std::string background = "zone_background";
    int heroZones = 0;  // more than one is allowed (the last is the hero) but worth a warning
};

class ZoneLevelFile {
  public:
    static constexpr int kMaxGridSide = 64;
    static constexpr size_t kMaxZones = 64;
    static constexpr size_t kMaxChasers = 16;
    static constexpr size_t kMaxPillars = 12;
    static constexpr size_t kMaxPieces = 64;
    // Half the world a 9:16 window shows with the camera at rest (size 5, at the origin): the narrowest
    // window the game supports, so what lies inside it is on screen at every size.
    static constexpr float kViewHalfWidth = 5.0f * 9.0f / 16.0f;
    static constexpr float kViewHalfHeight = 5.0f;
    static bool OnScreen(Vector2 p) {
        return p.x >= -kViewHalfWidth && p.x <= kViewHalfWidth && p.y >= -kViewHalfHeight &&
               p.y <= kViewHalfHeight;
    }

    // Checks a document; on any fault logs one line naming `file` and the fault, and returns nullopt.
    static std::optional<ZoneLevelData> Parse(const nlohmann::json& document, const std::string& file);
    // The level template: its root carries the ChaseLevel.
    static PrefabRef MakePrefab(const std::string& name, ZoneLevelData data);
    // The template loader for "Map/LevelN" paths whose mode is "zone"; null for a bad file.
    static PrefabRef Load(const std::string& path, const nlohmann::json& document);
};

}  // namespace zx
