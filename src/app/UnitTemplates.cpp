/*
 * Describes how each unit and effect is put together and stores the results in the manager's
 * template fields. A template is a name and a builder function handed to MakePrefab; the builder
 * adds components and children to a root object. Units share one builder driven by a UnitLook, so
 * they differ only in data, while effects have two small builders of their own. The builders
 * capture their settings by value, so they do not depend on the arguments of the call that made
 * them.
 */
#include "app/UnitTemplates.h"

#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

// The three orders keep the number over its box and the box over the figure; a change to one must
// preserve that sequence.
constexpr int kUnitSortingOrder = 3;
constexpr int kNumberBoxSortingOrder = 8;
constexpr int kNumberSortingOrder = 10;

// Repeated names keep the ten-entry lists aligned: "die" is at index 3 and "walk" or "run" at
// index 6 in all five, and the lists without "stuck" have "idle" at index 5.
const std::vector<std::string> kHeroAnims{"attack 1", "attack 2", "attack 3", "die", "idle",
                                          "stuck",    "walk",     "idle",     "win", "cheer"};
const std::vector<std::string> kMEnemyAnims{"attack 1", "attack 2", "attack 3", "die", "idle",
                                            "idle",     "walk",     "idle",     "win", "win"};
const std::vector<std::string> kREnemyAnims{"attack 1", "attack 2", "idle", "die", "idle",
                                            "idle",     "walk",     "idle", "win", "win"};
const std::vector<std::string> kMSoldierAnims{"attack 1", "attack 2", "attack 3", "die", "idle",
                                              "idle",     "run",      "idle",     "win", "cheer"};
const std::vector<std::string> kRSoldierAnims{"attack 1", "attack 2", "idle", "die", "idle",
                                              "idle",     "run",      "idle", "win", "cheer"};
// The order differs from the ten-entry lists: index 3 is "walk" here but "die" there, so an index
// cannot be carried from one to the other.
const std::vector<std::string> kBossAnims{"attack 1", "die", "idle", "walk"};
const std::vector<std::string> kPrisonerAnims{"idle", "idle", "idle"};
const std::vector<std::string> kItemAnims{"idle"};

PrefabRef MakeBurst(const std::string& name, const std::string& sprite, int count, Color color) {
    return MakePrefab(name, [sprite, count, color](GameObject& root) {
        auto* burst = root.AddComponent<ParticleBurst>();
        burst->sprite = sprite;
        burst->count = count;
        burst->color = color;
        burst->destroyWhenDone = true;
    });
}

PrefabRef MakeFlyingImage(const std::string& name, const std::string& sprite, Vector2 size) {
    return MakePrefab(name, [sprite, size](GameObject& root) {
        auto* image = root.AddComponent<Image>();
        image->sprite = sprite;
        image->size = size;
        image->raycastTarget = false;
    });
}

}  // namespace

PrefabRef MakeUnitTemplate(const UnitLook& look) {
    return MakePrefab(look.name, [look](GameObject& root) {
        // The root's scale also reaches the number box: at 1.3 its height of 1.05 becomes 1.365,
        // and at 0.7 it becomes 0.735.
        root.transform.localScale = {look.scale, look.scale, 1};
        // Stays null for a look without a number box, as with Itemx2, and txtArmyNum is then null
        // too.
        TextMesh* number = nullptr;
        if (look.numberBox) {
            GameObject* box = NewObject("Number_Box", &root);
            box->transform.localPosition = {0, 1.05f, 0};
            auto* frame = box->AddComponent<SpriteRenderer>();
            frame->sprite = "number_box";
            frame->size = {0.75f, 0.4f};
            frame->sortingOrder = kNumberBoxSortingOrder;
            // The number is a child of the box, so moving or hiding the box takes it along.
            number = NewObject("Number", box)->AddComponent<TextMesh>();
            number->characterSize = 0.3f;
            number->sortingOrder = kNumberSortingOrder;
        }
        auto* skeleton = root.AddComponent<SkeletonAnimation>();
        skeleton->skeletonName = look.skeleton;
        skeleton->sortingOrder = kUnitSortingOrder;
        auto* unit = root.AddComponent<Character>();
        // These fields are set after AddComponent returns, so nothing that runs inside that call
        // can count on them.
        unit->lstAnim = look.lstAnim;
        unit->typeChar = look.typeChar;
        unit->anim = skeleton;
        unit->txtArmyNum = number;
    });
}

void FillUnitTemplates(GameManager& manager) {
    using T = TypePoint;
    manager.user = MakeUnitTemplate({"Hero", "hero", kHeroAnims, T::User});
    manager.menemy = MakeUnitTemplate({"MEnemy", "menemy", kMEnemyAnims, T::MEnemy});
    manager.renemy = MakeUnitTemplate({"REnemy", "renemy", kREnemyAnims, T::REnemy});
    // The scale is the last field of UnitLook, so giving it means spelling out numberBox too. The
    // three bosses share a type and an animation list; only name and skeleton tell them apart.
    manager.boss = MakeUnitTemplate({"Boss", "boss", kBossAnims, T::Boss, true, 1.3f});
    manager.boss2 = MakeUnitTemplate({"Boss2", "boss2", kBossAnims, T::Boss, true, 1.3f});
    manager.boss3 = MakeUnitTemplate({"Boss3", "boss3", kBossAnims, T::Boss, true, 1.3f});
    manager.prisoner = MakeUnitTemplate({"Prisoner", "prisoner", kPrisonerAnims, T::Prisoner});
    manager.prisoner2 = MakeUnitTemplate({"Prisoner2", "prisoner2", kPrisonerAnims, T::Prisoner2});
    manager.prisoner3 = MakeUnitTemplate({"Prisoner3", "prisoner3", kPrisonerAnims, T::Prisoner3});
    manager.msoldier = MakeUnitTemplate({"MSoldier", "msoldier", kMSoldierAnims, T::MSoldier, true, 0.7f});
    manager.rsoldier = MakeUnitTemplate({"RSoldier", "rsoldier", kRSoldierAnims, T::RSoldier});
    manager.itemx2 = MakeUnitTemplate({"Itemx2", "itemx2", kItemAnims, T::ItemX2, false});
    manager.trap = MakeUnitTemplate({"Trap", "trap", kItemAnims, T::Trap});
    manager.eff1 = MakeBurst("Eff1", "burst_star", 18, {1, 0.9f, 0.3f, 1});
    manager.eff2 = MakeBurst("Eff2", "burst_spark", 12, {1, 1, 1, 1});
    manager.effCoin = MakeFlyingImage("EffCoin", "coin", {80, 80});
    manager.effArmy = MakeFlyingImage("EffArmy", "army_fly", {70, 70});
}

}  // namespace zx
