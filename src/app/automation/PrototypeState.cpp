/*
 * Describes the running prototype as JSON whenever the state dump asks for its section.
 * Registration hands over State, which reads the map and the game controller and puts together the
 * parts built by the helpers: nodes, roads with their arrows, the unit and the flags. The code
 * only reads the game's objects, and the section is null unless both the map and the controller
 * exist.
 */
#include "app/automation/PrototypeState.h"

#include <nlohmann/json.hpp>

#include "app/automation/StateDump.h"
#include "prototype/DrawLineRender.h"
#include "prototype/GameController.h"
#include "prototype/MapLayout.h"
#include "prototype/PrototypeMap.h"
#include "prototype/PrototypeUnit.h"

namespace zx {
namespace {

using nlohmann::json;

const char* KindName(int kind) {
    // Indexed by the object kind stored in the matrix, so the order matters: kind 3 is "Shield".
    // Raising kLastObjType above 7 needs a new name here, or the lookup would read past the end.
    // Kinds out of range give "?".
    static const char* kNames[] = {"Nothing",  "NormalBoss", "BigBoss", "Shield",
                                   "Hotstage", "Man",        "Trap",    "Player"};
    return kind >= 0 && kind <= kLastObjType ? kNames[kind] : "?";
}

// The nodes in play with what stands on them, as the matrix gives them.
json Nodes(const NodeMatrix& m) {
    json nodes = json::array();
    for (int r = 0; r < kNodeCount; ++r) {
        // Nodes out of play are skipped, so a position in the array is not a node number; each
        // entry carries its own in "node".
        if (InPlay(m, r)) {
            nodes.push_back(
                {{"node", r}, {"object", KindName(m[r][kObjectColumn])}, {"number", m[r][kNumberColumn]}});
        }
    }
    return nodes;
}

// The node of every flag of this name, once per flag.
json FlagNodes(const PrototypeMap& map, const std::string& name) {
    json nodes = json::array();
    for (int r = 0; r < kNodeCount; ++r) {
        GameObject* node = map.spawmMap[r].Get();
        if (!node) {
            continue;
        }
        for (const auto& child : node->Children()) {
            // A flag being destroyed can still be among the children, and is not counted.
            if (child->name == name && !child->IsDestroying()) {
                nodes.push_back(r);
            }
        }
    }
    return nodes;
}

json Roads(const PrototypeMap& map) {
    json roads = json::array();
    json arrows = json::array();
    for (size_t i = 0; i < map.roads.size(); ++i) {
        DrawLineRender* road = map.roads[i].Get();
        // An empty place is skipped but its index is not reused, so "index" stays the number that
        // `tap-road` takes.
        if (!road) {
            continue;
        }
        roads.push_back({{"index", i}, {"ready", road->isReady}});
        if (road->controlArrow && !road->controlArrow->IsDestroying()) {
            arrows.push_back({{"road", i}, {"arrow", road->controlArrow->name}});
        }
    }
    return {{"roads", roads}, {"arrows", arrows}};
}

json Unit(const PrototypeMap& map) {
    PrototypeUnit* unit = map.player.Get();
    if (!unit) {
        return nullptr;
    }
    Vector3 at = unit->transform().Position();
    // saveBattleField counts from 1 and the dump's nodes from 0: a stored 1 is node 0, and a
    // stored 0 comes out as -1.
    return {{"node", unit->saveBattleField - 1},
            {"number", unit->currSoldier},
            {"shown", unit->gameObject->ActiveInHierarchy()},
            {"moving", unit->isStay},
            {"position", {at.x, at.y}}};
}

json State() {
    PrototypeMap* map = PrototypeMap::Ins;
    GameController* gc = GameController::Ins;
    if (!map || !gc) {
        return nullptr;
    }
    // The roads as the matrix defines them, each a [from, to] pair; "roads" below lists the road
    // objects on the map, so the two can be compared.
    json roadList = json::array();
    for (const Road& road : RoadsOf(map->treeList)) {
        roadList.push_back({road.from, road.to});
    }
    // One pass gives both lists, which are split into separate keys below.
    json roads = Roads(*map);
    return {{"screen", gc->Screen()},
            {"level", map->playedLevel},
            {"curLevel", map->curLevel},
            {"saved", {{"level", map->saveLevelData}, {"coins", map->coint}}},
            {"coinsShown", gc->cointText ? gc->cointText->text : ""},
            {"won", gc->endGame},
            {"lost", gc->lost},
            {"nodes", Nodes(map->treeList)},
            {"roadsOfMatrix", roadList},
            {"roads", roads["roads"]},
            {"arrows", roads["arrows"]},
            {"unit", Unit(*map)},
            {"flags", {{"blue", FlagNodes(*map, "BlueFlag")}, {"red", FlagNodes(*map, "RedFlag")}}}};
}

}  // namespace

void RegisterPrototypeState() {
    StateDump::Register("prototype", State);
}

}  // namespace zx
