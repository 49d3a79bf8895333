// Builds the prototype's map from a level file: ground on the nodes, roads between them, the objects with
// their numbers and the flags; keeps the save file of the level reached and the coins.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "prototype/NodeMatrix.h"

namespace zx {

class DrawLineRender;
class PrototypeUnit;

class PrototypeMap : public Behaviour {
  public:
    static constexpr double kBuildDelay = 0.2;
    static constexpr int32_t kLevelCount = 12;

    static constexpr const char* kSaveFileName = "SaveLevel.json";

    static PrototypeMap* Ins;

    Ref<GameObject> destroyRedFlag;
    std::vector<Ref<GameObject>> saveDestroyBattleField;
    std::array<PrefabRef, kLastObjType + 1> objSpawm;  // by object kind; 1 to 7 are used
    std::vector<PrefabRef> partOfMap;                  // ground pieces; entry 0 is used
    std::array<Ref<GameObject>, kNodeCount> spawmMap;  // the node positions
    PrefabRef lineRenderer;
    PrefabRef grassRender;
    PrefabRef BlueFlag;
    PrefabRef RedFlag;
    int32_t curLevel = 1;
    int32_t saveLevelData = 1;
    int32_t coint = 10;
    NodeMatrix treeList = BuiltInMap();
    // Where the save file lives; the user data folder unless set before the map wakes.
    std::string savePath;

    // The level whose map is built or being built; 0 before the first.
    int32_t playedLevel = 0;
    // This map's roads in the order they were drawn, and its unit.
    std::vector<Ref<DrawLineRender>> roads;
    Ref<PrototypeUnit> player;

    void Awake() override;
    void OnDestroy() override;

    // False when the level file is refused; the board is then left empty.
    bool CreateNewLevel(int32_t selected_Lv);
    bool ReadDataJson(int32_t selected_Lv);
    void CreateMap();
    void SetNumberInMap();
    void SaveData();
    int32_t PlayerLevelData();
    void DestroyMap();
    void SetBlueFlag(int pos);
    void DestroyRedFlag();
    Co delay();

  private:
    void Keep(GameObject* object) { saveDestroyBattleField.emplace_back(object); }
    void PlaceObject(int node);
    void DrawRoad(int from, int to);
};

}  // namespace zx
