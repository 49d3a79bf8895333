/*
 * Builds the object tree of a zone level from checked data and hands the ChaseLevel on the root
 * its references to the parts. The grid is made first, because the walls are marked in it and the
 * chasers' agents share it. The rope's heads and line are linked to each other, and the tutorial
 * hand comes after them since it takes its steps from the heads the level already lists.
 */
#include "game/chase/ZoneLevelScene.h"

#include <memory>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/ChaseZone.h"
#include "game/chase/Chaser.h"
#include "game/chase/GridAgent.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"
#include "game/chase/RopeLine.h"
#include "game/chase/TurnOffStone.h"
#include "game/chase/TutorialHand.h"
#include "game/common/BackdropWings.h"
#include "game/common/BadgeSpacing.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

constexpr int kRopeLayer = 8;
constexpr float kZoneSide = 1.0f;
// The finger's target is twice as wide as the volume that meets the pillars, so a head is easy to
// grab without snapping from far off.
constexpr float kHeadTouch = 0.6f;
constexpr float kHeadVolume = 0.3f;
constexpr float kPillarVolume = 0.5f;
constexpr float kBlastSide = 2.4f;
constexpr double kTutorialSeconds = 1.4;

SpriteRenderer* AddSprite(GameObject* object, const std::string& sprite, Vector2 size, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

GameObject* Child(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* object = NewObject(name, parent);
    object->transform.localPosition = {at.x, at.y, 0};
    return object;
}

// Made on the first call and shared by every level built afterwards. Its layer is the one
// TurnOffStone breaks on, and its picture is as large as its trigger, so what is drawn is what it
// reaches.
const PrefabRef& BlastTemplate() {
    static const PrefabRef blast = zx::MakePrefab("Blast", [](GameObject& root) {
        root.layer = TurnOffStone::kBreakingLayer;
        auto* area = root.AddComponent<Collider2D>();
        area->isTrigger = true;
        area->size = {kBlastSide, kBlastSide};
        AddSprite(&root, "zone_blast", {kBlastSide, kBlastSide}, 14);
    });
    return blast;
}

// A null result means the zone shows only its tile.
const char* ZoneArt(TypePoint kind) {
    switch (kind) {
        case TypePoint::Bomb:
            return "zone_bomb";
        case TypePoint::ItemX3:
            return "item_x3";
        default:
            return nullptr;
    }
}

void BuildZones(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    GameObject* zones = NewObject("Zones", &root);
    for (size_t i = 0; i < data.zones.size(); ++i) {
        const ZoneData& entry = data.zones[i];
        GameObject* object = Child(zones, "Zone" + std::to_string(i), entry.pos);
        // Drawn a little smaller than the zone, so neighbours 1 unit apart show a 0.05 gap, while
        // the zone's own size stays the full unit.
        AddSprite(object, "zone_tile", {kZoneSide * 0.95f, kZoneSide * 0.95f}, -6);
        auto* zone = object->AddComponent<ChaseZone>();
        zone->type = entry.kind;
        zone->armyNumber = entry.army;
        zone->size = {kZoneSide, kZoneSide};
        if (const char* art = ZoneArt(entry.kind)) {
            AddSprite(Child(object, "Mark", {}), art, {0.7f, 0.7f}, 4);
        }
        level.lstZoneAll.emplace_back(zone);
    }
}

void BuildChasers(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    GameObject* chasers = NewObject("Chasers", &root);
    const GameManager* manager = GameManager::Ins;
    for (size_t i = 0; i < data.chasers.size(); ++i) {
        const ChaserData& entry = data.chasers[i];
        GameObject* object = Child(chasers, "Chaser" + std::to_string(i), entry.pos);
        AddSprite(Child(object, "Ring", {0, -0.05f}), "chaser_ring", {0.8f, 0.35f}, -2);
        auto* agent = object->AddComponent<GridAgent>();
        // The same grid object, not a copy, so blocks the level lays later count for every agent.
        agent->grid = level.grid;
        agent->speed = data.speed;
        agent->repathSeconds = data.repath;
        auto* chaser = object->AddComponent<Chaser>();
        chaser->kind = entry.kind;
        chaser->armyNumber = entry.army;
        // With no figure the chaser still has its ring, agent and army number; only its unit stays
        // unset and ShowArmy is not called.
        if (GameObject* figure = Instantiate(manager ? manager->GetTemplate(entry.kind) : nullptr, object)) {
            figure->transform.localPosition = {0, 0, 0};
            chaser->unit = figure->GetComponent<Character>();
            chaser->ShowArmy();
        }
    }
}

void BuildStonesAndWalls(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    GameObject* walls = NewObject("Walls", &root);
    for (size_t i = 0; i < data.walls.size(); ++i) {
        const WallData& wall = data.walls[i];
        // The file gives corners, the sprite needs centre and size: [[0, 0], [2, 1]] becomes
        // centre (1, 0.5) and size 2 by 1.
        Vector2 center = (wall.min + wall.max) * 0.5f;
        AddSprite(Child(walls, "Wall" + std::to_string(i), center), "zone_wall", wall.max - wall.min, -3);
        // Walls go into the grid's fixed layer here. Stones are only listed on the level, since
        // their blocks are cleared and laid again as they change.
        level.grid->AddWall(wall.min, wall.max);
    }
    GameObject* stones = NewObject("Stones", &root);
    // A stone's trigger is one grid cell, with a picture 1.3 times as wide: 0.455 for a cell of
    // 0.35.
    float side = level.grid->Cell();
    for (size_t i = 0; i < data.stones.size(); ++i) {
        GameObject* object = Child(stones, "Stone" + std::to_string(i), data.stones[i]);
        auto* area = object->AddComponent<Collider2D>();
        area->isTrigger = true;
        area->size = {side, side};
        AddSprite(object, "stone", {side * 1.3f, side * 1.3f}, 3);
        level.lstStone.emplace_back(object->AddComponent<TurnOffStone>());
    }
}

void BuildPillars(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    GameObject* pillars = NewObject("Pillars", &root);
    GameObject* hints = NewObject("Hints", &root);
    for (size_t i = 0; i < data.pillars.size(); ++i) {
        GameObject* object = Child(pillars, "Pillar" + std::to_string(i), data.pillars[i].pos);
        object->tag = Pillar::kTag;
        auto* volume = object->AddComponent<Collider2D>();
        // Must match the world of the head's smaller volume, or the two would not meet. Squares of
        // 0.5 and 0.3 overlap once their centres are less than 0.4 apart on both axes.
        volume->world = PhysicsWorld::ThreeD;
        volume->size = {kPillarVolume, kPillarVolume};
        AddSprite(Child(object, "Sprite", {0, 0.2f}), "pillar", {0.45f, 0.8f}, 2);
        AddSprite(Child(object, "Shadow", {0, -0.15f}), "chaser_ring", {0.55f, 0.22f}, -2);
        // Has to stay the third child, after Sprite and Shadow, because Pillar finds its snap
        // point by child index 2.
        Child(object, "Snap", data.pillars[i].snap);
        level.lstPillar.emplace_back(object->AddComponent<Pillar>());
    }
    for (int pillar : data.hint) {
        // Parse has already limited the index to the pillars that exist.
        const PillarData& at = data.pillars[size_t(pillar)];
        // The marker floats 0.55 above the snap point: a pillar at (1, 0) with snap (0, 0.5) gets
        // it at (1, 1.05).
        GameObject* marker =
            Child(hints, "Hint" + std::to_string(pillar), at.pos + at.snap + Vector2(0, 0.55f));
        AddSprite(marker, "hint_marker", {0.5f, 0.5f}, 12);
        level.lstHint.emplace_back(marker);
    }
    level.hintPillars = data.hint;
}

// Gives the head two colliders: a larger one for the finger and a smaller trigger, in the pillars'
// world, that tells RopeHead which pillar it touches.
GameObject* BuildHead(GameObject* rope, const std::string& name, Vector2 at) {
    GameObject* object = Child(rope, name, at);
    auto* touch = object->AddComponent<Collider2D>();
    touch->size = {kHeadTouch, kHeadTouch};
    auto* volume = object->AddComponent<Collider2D>();
    volume->world = PhysicsWorld::ThreeD;
    volume->isTrigger = true;
    volume->size = {kHeadVolume, kHeadVolume};
    AddSprite(object, "rope_head", {0.45f, 0.45f}, 9);
    object->AddComponent<RopeHead>();
    return object;
}

void BuildRope(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    GameObject* rope = NewObject("Rope", &root);
    // Behaviours update in the order they were made: the heads move first, then the line follows them in
    // the same frame.
    GameObject* head1 = BuildHead(rope, "Head1", data.head1);
    GameObject* head2 = BuildHead(rope, "Head2", data.head2);
    GameObject* lineObject = NewObject("Line", rope);
    lineObject->layer = kRopeLayer;
    // The length of 1 lasts only until the line starts and stretches itself between the heads.
    AddSprite(lineObject, "rope_line", {1, RopeLine::kHeight}, 8);
    auto* line = lineObject->AddComponent<RopeLine>();
    line->head1 = head1;
    line->head2 = head2;
    level.rope = line;
    // Head 1 must be listed before head 2, because BuildTutorial pairs this list with the hint by
    // position.
    for (GameObject* head : {head1, head2}) {
        auto* piece = head->GetComponent<RopeHead>();
        piece->line = line;
        level.lstHead.emplace_back(piece);
    }
}

// A hand that shows each loose head the way to its pillar in the hint, until the rope is tied.
void BuildTutorial(GameObject& root, ChaseLevel& level, const ZoneLevelData& data) {
    if (!data.tutorial) {
        return;
    }
    GameObject* hand = Child(&root, "Tutorial", data.head1);
    // The picture sits on a child with its own offset, so the moving parent can run exactly from
    // the head to the snap point.
    AddSprite(Child(hand, "Hand", {0.25f, -0.3f}), "tutorial_hand", {0.7f, 0.7f}, 15);
    auto* guide = hand->AddComponent<TutorialHand>();
    guide->glideSeconds = kTutorialSeconds;
    for (size_t i = 0; i < level.lstHead.size() && i < data.hint.size(); ++i) {
        const PillarData& pillar = data.pillars[size_t(data.hint[i])];
        guide->steps.push_back({level.lstHead[i], pillar.pos + pillar.snap});
    }
    level.tutorial = hand;
}

}  // namespace

void BuildZoneLevel(GameObject& root, const ZoneLevelData& data) {
    auto* level = root.AddComponent<ChaseLevel>();
    // Needed before BuildStonesAndWalls and BuildChasers, which both use level.grid without
    // checking it.
    level->grid = std::make_shared<PathGrid>(data.gridOrigin, data.cols, data.rows, data.cell);
    level->blastPrefab = BlastTemplate();
    GameObject* background = NewObject("Background", &root);
    // Slightly larger than the 5.625 by 10 units a 9:16 window shows, so no edge is seen there.
    AddSprite(background, data.background, {5.7f, 10.2f}, -10);
    AddBackdropWings(*background);
    root.AddComponent<BadgeSpacing>();
    BuildZones(root, *level, data);
    BuildStonesAndWalls(root, *level, data);
    BuildPillars(root, *level, data);
    BuildRope(root, *level, data);
    BuildChasers(root, *level, data);
    // Run before BuildRope, this would find no heads and leave the hand without steps.
    BuildTutorial(root, *level, data);
}

}  // namespace zx
