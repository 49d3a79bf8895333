/*
 * Loads a level into treeList and builds its pieces in the scene, and keeps the player's progress
 * in the save file. CreateNewLevel clears the old map, reads the file and starts a coroutine that
 * builds the new one after a short wait, so roads and `player` are not there yet when it returns.
 * CreateMap works from treeList in a fixed order: tiles, objects, roads. GameController sits on
 * the same object and drives level changes, while SaveData and PlayerLevelData carry level and
 * coins to and from disk.
 */
#include "prototype/PrototypeMap.h"

#include <algorithm>
#include <fstream>

#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "prototype/DrawLineRender.h"
#include "prototype/GameController.h"
#include "prototype/LevelFile.h"
#include "prototype/MapLayout.h"
#include "prototype/NodeTrigger.h"
#include "prototype/PrototypeEnemy.h"
#include "prototype/PrototypeHostage.h"
#include "prototype/PrototypeUnit.h"
#include "prototype/SaveFile.h"

namespace zx {
namespace {

// Level files are 13 short lines; a file this long is not one.
constexpr std::streamsize kLongestLevelFile = 1 << 16;

}  // namespace

PrototypeMap* PrototypeMap::Ins = nullptr;

void PrototypeMap::Awake() {
    Ins = this;
    // A path set before Awake is kept.
    if (savePath.empty()) {
        savePath = Application::PersistentDataPath() + "/" + kSaveFileName;
    }
    // Read before anything is written, so a launch resumes where the last one stopped.
    saveLevelData = PlayerLevelData();
    curLevel = saveLevelData;
}

void PrototypeMap::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

bool PrototypeMap::CreateNewLevel(int32_t selected_Lv) {
    // The old map goes even if the new level is then refused; playedLevel 0 marks that no level is
    // in play.
    DestroyMap();
    if (!ReadDataJson(selected_Lv)) {
        playedLevel = 0;
        return false;
    }
    playedLevel = selected_Lv;
    StartCoroutine(delay());
    SaveData();
    return true;
}

bool PrototypeMap::ReadDataJson(int32_t selected_Lv) {
    Log::Info(std::to_string(selected_Lv));
    std::string relative = LevelFile::PathOf(selected_Lv);
    std::ifstream in(DataPath(relative), std::ios::binary);
    // A missing file is no refusal: treeList stays as it was and the map is built from it. Only a
    // file that fails Parse makes the level fail.
    if (!in) {
        Log::Info("Null File");
        return true;
    }
    std::string text(static_cast<size_t>(kLongestLevelFile), '\0');
    in.read(text.data(), kLongestLevelFile);
    // Cuts the buffer to the bytes actually read; otherwise the zero bytes behind a short file
    // would be parsed as text.
    text.resize(static_cast<size_t>(in.gcount()));
    std::string fault;
    std::optional<NodeMatrix> matrix = LevelFile::Parse(text, fault);
    if (!matrix) {
        Log::Error("data/" + relative + ": " + fault + "; the level is not loaded");
        return false;
    }
    // Replaced only after a full parse, so a faulty file leaves the previous matrix whole.
    treeList = *matrix;
    return true;
}

Co PrototypeMap::delay() {
    co_await Wait(kBuildDelay);
    CreateMap();
    // Runs after CreateMap because the triggers it numbers sit inside the tiles made there.
    SetNumberInMap();
}

void PrototypeMap::CreateMap() {
    roads.clear();
    player = nullptr;
    // Tiles come first: flags and road lines are later put under the same node objects, and
    // SetNumberInMap looks for the trigger under the first child.
    for (int r = 0; r < kNodeCount; ++r) {
        if (InPlay(treeList, r) && spawmMap[r] && !partOfMap.empty()) {
            Keep(Instantiate(partOfMap[0], spawmMap[r].Get()));
        }
    }
    for (int r = 0; r < kNodeCount; ++r) {
        if (InPlay(treeList, r) && ObjectAt(treeList, r) != ObjType::Nothing) {
            PlaceObject(r);
        }
    }
    // Roads come last because DrawRoad hands each one `player`, which is set when PlaceObject
    // reaches the player's node.
    for (const Road& road : RoadsOf(treeList)) {
        DrawRoad(road.from, road.to);
    }
    if (auto* controller = gameObject->GetComponent<GameController>()) {
        controller->endGame = false;
    }
}

void PrototypeMap::PlaceObject(int node) {
    int kind = treeList[node][kObjectColumn];
    int32_t number = treeList[node][kNumberColumn];
    GameObject* object = Instantiate(objSpawm[kind]);
    if (!object || !spawmMap[node]) {
        return;
    }
    object->transform.SetPosition(spawmMap[node]->transform.Position());
    if (auto* controller = gameObject->GetComponent<GameController>()) {
        controller->destroyObj.emplace_back(object);
    }
    Keep(object);
    switch (static_cast<ObjType>(kind)) {
        case ObjType::NormalBoss:
        case ObjType::BigBoss:
            if (auto* enemy = object->GetComponent<PrototypeEnemy>()) {
                enemy->currEnemy = number;
            }
            if (kind == static_cast<int>(ObjType::BigBoss)) {
                // Held apart from the pieces given to Keep, so that DestroyRedFlag can take down
                // this flag alone while the map stands.
                destroyRedFlag = Instantiate(RedFlag, spawmMap[node].Get());
            }
            break;
        case ObjType::Hotstage:
        case ObjType::Man:
            if (auto* hostage = object->GetComponent<PrototypeHostage>()) {
                hostage->currHotstage = number;
            }
            break;
        case ObjType::Player:
            if (auto* unit = object->GetComponent<PrototypeUnit>()) {
                unit->currSoldier = number;
                unit->forController = gameObject;
                player = unit;
            }
            Keep(Instantiate(BlueFlag, spawmMap[node].Get()));
            break;
        default:
            break;
    }
}

void PrototypeMap::DrawRoad(int from, int to) {
    if (!spawmMap[from] || !spawmMap[to]) {
        return;
    }
    Vector3 a = spawmMap[from]->transform.Position();
    Vector3 b = spawmMap[to]->transform.Position();
    GameObject* line = Instantiate(lineRenderer, spawmMap[from].Get());
    GameObject* grass = Instantiate(grassRender);
    for (GameObject* object : {line, grass}) {
        if (!object) {
            continue;
        }
        if (auto* renderer = object->GetComponent<LineRenderer>()) {
            // Point 0 is the `from` end, as Road defines it, so the order of the two must not be
            // swapped.
            renderer->positions = {a, b};
        }
        Keep(object);
    }
    if (grass) {
        grass->transform.SetPosition(a);
    }
    if (auto* road = line ? line->GetComponent<DrawLineRender>() : nullptr) {
        road->player = player;
        roads.emplace_back(road);
    }
}

void PrototypeMap::SetNumberInMap() {
    for (int i = 0; i < kNodeCount; ++i) {
        GameObject* node = spawmMap[i].Get();
        if (!node || node->ChildCount() == 0 || node->Child(0)->ChildCount() == 0) {
            continue;
        }
        if (auto* trigger = node->Child(0)->Child(0)->GetComponent<NodeTrigger>()) {
            // One more than the matrix row: node 0 gets 1. NodeTrigger copies this number into the
            // unit's saveBattleField.
            trigger->ID = i + 1;
        }
    }
}

void PrototypeMap::SaveData() {
    // Progress never drops: with 7 saved, winning level 3 makes curLevel 4 and the file still says
    // 7.
    saveLevelData = std::max(saveLevelData, curLevel);
    if (!savePath.empty()) {
        SaveFile::Write(savePath, {saveLevelData, coint});
    }
}

int32_t PrototypeMap::PlayerLevelData() {
    SaveFile::Loaded loaded = savePath.empty() ? SaveFile::Loaded{} : SaveFile::Read(savePath, kLevelCount);
    saveLevelData = loaded.data.level;
    coint = loaded.data.coins;
    return saveLevelData;
}

void PrototypeMap::DestroyMap() {
    if (GameObject* flag = destroyRedFlag.Get()) {
        Destroy(flag);
    }
    destroyRedFlag = nullptr;
    roads.clear();
    player = nullptr;
    if (saveDestroyBattleField.size() < 2) {
        return;
    }
    while (!saveDestroyBattleField.empty()) {
        // A piece may be gone before the map is; a hostage, for one, destroys itself after the
        // unit reaches it.
        if (GameObject* object = saveDestroyBattleField.back().Get()) {
            Destroy(object);
        }
        saveDestroyBattleField.pop_back();
    }
}

void PrototypeMap::SetBlueFlag(int pos) {
    // `pos` is the matrix row from 0, not a NodeTrigger ID: the node with ID 5 is row 4. A row
    // outside the map is ignored.
    if (pos >= 0 && pos < kNodeCount && spawmMap[pos]) {
        Keep(Instantiate(BlueFlag, spawmMap[pos].Get()));
    }
}

void PrototypeMap::DestroyRedFlag() {
    if (GameObject* flag = destroyRedFlag.Get()) {
        Destroy(flag);
    }
}

}  // namespace zx
