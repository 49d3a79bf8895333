/*
 * Builds the templates a PrototypeMap makes its board from and hands them over together with the
 * node objects. The template helpers wrap MakePrefab around a function that gives a bare root
 * object what its kind needs, and FillPrototypeMap files the object kinds by ObjType. Layers and
 * boxes chosen here decide what PrototypeUnit can meet: it finds roads by layer and sorts its
 * contacts by the layer of the object touched.
 */
#include "prototype/PrototypeTemplates.h"

#include <string>

#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "prototype/DrawLineRender.h"
#include "prototype/MapLayout.h"
#include "prototype/NodeTrigger.h"
#include "prototype/PrototypeEnemy.h"
#include "prototype/PrototypeHostage.h"
#include "prototype/PrototypeLayers.h"
#include "prototype/PrototypeMap.h"
#include "prototype/PrototypeUnit.h"

namespace zx {
namespace {

// Drawing order, back to front.
constexpr int kGrassOrder = 0;
constexpr int kGroundOrder = 1;
constexpr int kRoadOrder = 2;
// Flags lie below the pieces, so a piece covers the flag where the two overlap.
constexpr int kFlagOrder = 4;
constexpr int kPieceOrder = 5;
constexpr int kArrowOrder = 6;
constexpr int kUnitOrder = 7;

constexpr Vector2 kPieceSize{0.9f, 0.9f};
constexpr Vector2 kFlagSize{0.42f, 0.56f};
// The box sizes set the order of contacts. Along an axis, the unit's box (half 0.2) reaches the
// node's (half 0.45) at 0.65 from the centre, but that of a piece centred there (half 0.25) only
// at 0.45, so the node is entered first.
constexpr float kNodeTrigger = 0.9f;
constexpr float kPieceBox = 0.5f;
constexpr float kUnitBox = 0.4f;

constexpr Color kRoadColor{0.62f, 0.45f, 0.27f, 1};
constexpr Color kGrassColor{0.36f, 0.62f, 0.25f, 1};

SpriteRenderer* AddSprite(GameObject& object, const std::string& art, Vector2 size, int order) {
    auto* sprite = object.AddComponent<SpriteRenderer>();
    sprite->sprite = art;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

Collider2D* AddBox(GameObject& object, float side, bool trigger) {
    auto* box = object.AddComponent<Collider2D>();
    box->size = {side, side};
    box->isTrigger = trigger;
    return box;
}

TextMesh* AddNumber(GameObject& object) {
    GameObject* area = NewObject("TextArea", &object);
    area->transform.localPosition = {0, 0.62f, 0};
    auto* label = area->AddComponent<TextMesh>();
    label->characterSize = 0.36f;
    // One above the highest order in use, 7 + 1 = 8, so numbers stay readable while the unit
    // stands over a piece.
    label->sortingOrder = kUnitOrder + 1;
    return label;
}

PrefabRef Ground() {
    return MakePrefab("Ground", [](GameObject& root) {
        AddSprite(root, "proto_ground", {1.1f, 1.1f}, kGroundOrder);
        // The trigger is a child so that it can have its own layer, apart from the ground sprite's
        // object.
        GameObject* trigger = NewObject("NodeTrigger", &root);
        trigger->layer = kNodeLayer;
        AddBox(*trigger, kNodeTrigger, true);
        trigger->AddComponent<NodeTrigger>();
    });
}

// The template's function keeps `art` as a bare pointer, so callers must pass text that outlives
// the template, as string literals do.
PrefabRef Enemy(const char* name, const char* art, int layer) {
    return MakePrefab(name, [art, layer](GameObject& root) {
        root.layer = layer;
        AddSprite(root, art, kPieceSize, kPieceOrder);
        AddBox(root, kPieceBox, false);
        root.AddComponent<PrototypeEnemy>()->textArea = AddNumber(root);
    });
}

PrefabRef Giver(const char* name, const char* art) {
    return MakePrefab(name, [art](GameObject& root) {
        root.layer = kHostageLayer;
        AddSprite(root, art, kPieceSize, kPieceOrder);
        AddBox(root, kPieceBox, false);
        root.AddComponent<PrototypeHostage>()->textArea = AddNumber(root);
    });
}

PrefabRef Plain(const char* name, const char* art, int layer, bool touchable) {
    return MakePrefab(name, [art, layer, touchable](GameObject& root) {
        root.layer = layer;
        AddSprite(root, art, kPieceSize, kPieceOrder);
        if (touchable) {
            AddBox(root, kPieceBox, false);
        }
    });
}

PrefabRef Unit() {
    return MakePrefab("Player", [](GameObject& root) {
        root.layer = kUnitLayer;
        AddSprite(root, "proto_player", kPieceSize, kUnitOrder);
        // The unit holds the trigger side of a contact, so it passes into the pieces' solid boxes
        // and is told of it through OnTriggerEnter2D.
        AddBox(root, kUnitBox, true);
        root.AddComponent<PrototypeUnit>()->textArea = AddNumber(root);
    });
}

PrefabRef Flag(const char* name, const char* art) {
    return MakePrefab(name, [art](GameObject& root) {
        // Hung at the centre of a ground piece, the flag's right edge comes to 0.34 + 0.21 = 0.55,
        // flush with the edge of the 1.1 wide ground.
        root.transform.localPosition = {0.34f, 0.36f, 0};
        AddSprite(root, art, kFlagSize, kFlagOrder);
    });
}

PrefabRef Arrow(const char* name, const char* art) {
    return MakePrefab(name, [art](GameObject& root) { AddSprite(root, art, {0.5f, 0.5f}, kArrowOrder); });
}

PrefabRef Line(const char* name, float width, Color color, int order, bool road) {
    // Made once per template and captured by value, so the roads made from it share the same two
    // arrow templates.
    PrefabRef up = road ? Arrow("ArrowUp", "proto_arrow_up") : nullptr;
    PrefabRef down = road ? Arrow("ArrowDown", "proto_arrow_down") : nullptr;
    return MakePrefab(name, [=](GameObject& root) {
        auto* line = root.AddComponent<LineRenderer>();
        line->width = width;
        line->color = color;
        line->sortingOrder = order;
        // Grass gets neither the road layer nor a DrawLineRender, so it is nothing a tap can
        // choose.
        if (road) {
            root.layer = kRoadLayer;
            auto* draw = root.AddComponent<DrawLineRender>();
            draw->arrowUp = up;
            draw->arrowDown = down;
            draw->surfaceSprite = "proto_road";
        }
    });
}

}  // namespace

void FillPrototypeMap(PrototypeMap& map, GameObject* parent) {
    map.partOfMap = {Ground()};
    map.objSpawm[static_cast<int>(ObjType::NormalBoss)] =
        Enemy("NormalBoss", "proto_normal_boss", kEnemyLayer);
    map.objSpawm[static_cast<int>(ObjType::BigBoss)] = Enemy("BigBoss", "proto_big_boss", kBigBossLayer);
    map.objSpawm[static_cast<int>(ObjType::Shield)] = Plain("Shield", "proto_shield", 0, false);
    map.objSpawm[static_cast<int>(ObjType::Hotstage)] = Giver("Hotstage", "proto_hostage");
    map.objSpawm[static_cast<int>(ObjType::Man)] = Giver("Man", "proto_man");
    map.objSpawm[static_cast<int>(ObjType::Trap)] = Plain("Trap", "proto_trap", kTrapLayer, true);
    map.objSpawm[static_cast<int>(ObjType::Player)] = Unit();
    map.lineRenderer = Line("Road", 0.3f, kRoadColor, kRoadOrder, true);
    // Wider than the road and drawn below it, so (0.62 - 0.3) / 2 = 0.16 of grass shows along each
    // side.
    map.grassRender = Line("Grass", 0.62f, kGrassColor, kGrassOrder, false);
    map.BlueFlag = Flag("BlueFlag", "flag_blue");
    map.RedFlag = Flag("RedFlag", "flag_red");
    // The index, the object's name and the position agree: entry 4 is "Node4" at NodePosition(4).
    for (int r = 0; r < kNodeCount; ++r) {
        GameObject* node = NewObject("Node" + std::to_string(r), parent);
        node->transform.localPosition = NodePosition(r);
        map.spawmMap[r] = node;
    }
}

}  // namespace zx
