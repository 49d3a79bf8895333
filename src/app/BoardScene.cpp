/*
 * Builds the object tree of a board level and wires it to the code that drives it. BuildBoardParts
 * makes two hidden trees, the view object under a canvas and a world root with backdrop, fighters
 * and progress bar, and the helpers store the parts that change during play in BoardView's fields.
 * It then gives both trees to the GameManager found in the scene, so that object has to exist
 * first. The constants at the top hold the layout.
 */
#include "app/BoardScene.h"

#include "app/automation/BoardState.h"
#include "core/Log.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/board/BoardFile.h"
#include "game/board/BoardView.h"
#include "game/common/BackdropWings.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

// The fighters stand in a group scaled up from the sizes the board rules use (the hero grows from 0.3),
// so those sizes and the one-unit gap they close read well on the phone's screen.
constexpr Vector3 kFightersAt{0, 1.1f, 0};
// Multiplies everything inside the group: the boss ends at 0.55 * 2.2 = 1.21, and the fighters
// stand 0.75 * 2.2 = 1.65 to each side of the group's centre, 3.3 apart. Raising it spreads them
// as well as enlarging them.
constexpr float kFightersScale = 2.2f;
constexpr float kFighterX = 0.75f;
constexpr float kBossScale = 0.55f;
constexpr int kFighterSortingOrder = 3;
// Behind everything, a little larger than the view so the fight's camera moves never show its edge.
constexpr Vector2 kBackdropSize{6.4f, 11.4f};
constexpr int kBackdropSortingOrder = -10;
// Above the level canvas, below the screens.
constexpr int kProgressSortingOrder = 1;
constexpr float kProgressY = 580;
constexpr Vector2 kBarSize{560, 34};
constexpr Vector2 kBossLabelAt{317, 500};
constexpr Vector2 kBossMarkSize{8, 56};

constexpr Color kTrack{0.08f, 0.1f, 0.2f, 0.7f};
constexpr Color kArmyGreen{0.45f, 0.9f, 0.4f, 1};
constexpr Color kBossRed{1, 0.45f, 0.42f, 1};

// Goes through the roots in order and returns the first match, or null when no root holds one.
GameManager* FindGameManager() {
    for (const auto& root : Engine::Get().Roots()) {
        if (auto* gm = root->GetComponentInChildren<GameManager>(true)) {
            return gm;
        }
    }
    return nullptr;
}

GameObject* Node(GameObject* parent, const std::string& name, Vector3 at) {
    GameObject* node = NewObject(name, parent);
    node->transform.localPosition = at;
    return node;
}

Text* AddLabel(GameObject* parent, const std::string& name, Vector2 at, float size, Color color) {
    auto* label = Node(parent, name, at)->AddComponent<Text>();
    label->text = "0";
    label->fontSize = size;
    label->color = color;
    label->outline = true;
    return label;
}

SkeletonAnimation* AddFighter(GameObject* parent, const std::string& name, const std::string& skeleton,
                              float x, float scale, bool facingLeft) {
    GameObject* object = Node(parent, name, {x, 0, 0});
    object->transform.localScale = {scale, scale, 1};
    auto* view = object->AddComponent<SkeletonAnimation>();
    view->skeletonName = skeleton;
    view->flipX = facingLeft;
    view->sortingOrder = kFighterSortingOrder;
    return view;
}

void BuildFighters(BoardView& view, GameObject* root) {
    GameObject* fighters = Node(root, "Fighters", kFightersAt);
    fighters->transform.localScale = {kFightersScale, kFightersScale, 1};
    // The two Pos nodes mark the starting places. They are siblings of the fighters, not parents,
    // so they stay put when a fighter moves.
    view.posBoss = Node(fighters, "PosBoss", {kFighterX, 0, 0});
    view.posUser = Node(fighters, "PosUser", {-kFighterX, 0, 0});
    view.boss = AddFighter(fighters, "boss", "boss", kFighterX, kBossScale, true);
    view.user = AddFighter(fighters, "hero", "hero", -kFighterX, BoardView::kHeroStartScale, false);
    GameObject* burstObject = Node(fighters, "EffFight", {0, 0.4f, 0});
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    burst->sprite = "burst_star";
    burst->count = 24;
    burst->color = {1, 0.85f, 0.3f, 1};
    // Hidden once it is set up, so the burst waits until something activates the object.
    burstObject->SetActive(false);
    view.effFight = burst;
}

void BuildProgress(BoardView& view, GameObject* root) {
    GameObject* canvas = Node(root, "ProgressCanvas", {});
    canvas->AddComponent<Canvas>()->sortingOrder = kProgressSortingOrder;
    GameObject* group = Node(canvas, "GroupProgress", {0, kProgressY, 0});
    view.groupProgress = group;
    auto* track = Node(group, "Track", {})->AddComponent<Image>();
    track->size = kBarSize;
    track->color = kTrack;
    track->raycastTarget = false;
    auto* bar = Node(group, "ProgressUser", {})->AddComponent<Image>();
    // The bar has the track's size, so a fill of 1 covers the track exactly. Progress is shown
    // through fillAmount, from 0 here, and the size stays fixed.
    bar->size = kBarSize;
    bar->color = kArmyGreen;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    view.progressUser = bar;
    view.txtArmyUser = AddLabel(group, "TxtArmyUser", {0, 56}, 64, Color::White());
    auto* mark = Node(group, "MarkBoss", {})->AddComponent<Image>();
    mark->size = kBossMarkSize;
    mark->color = kBossRed;
    mark->raycastTarget = false;
    // A child of the mark, so the number travels with it. No view field holds it: code that
    // changes the number has to reach it through markBoss or by its name.
    AddLabel(mark->gameObject, "MarkBossNumber", {0, -44}, 30, kBossRed);
    view.markBoss = mark;
    view.txtArmyBoss = AddLabel(canvas, "TxtArmyBoss", kBossLabelAt, 56, kBossRed);
    // Has the same place as txtArmyBoss and would overlap it if both showed, so it starts hidden.
    // Both hang from the canvas and not from the group, so hiding groupProgress leaves them as
    // they are.
    view.txtArmyUserFight = AddLabel(canvas, "TxtArmyUserFight", kBossLabelAt, 56, Color::White());
    view.txtArmyUserFight->gameObject->SetActive(false);
}

}  // namespace

void RegisterBoardLoader() {
    // Needs no scene or canvas, so it can also be called without building the view.
    Resources::RegisterPrefabLoader("Mode3/", BoardFile::Load);
}

BoardView* BuildBoardParts(GameObject* canvas) {
    RegisterBoardLoader();
    if (!canvas) {
        canvas = NewObject("BoardCanvas");
        canvas->AddComponent<Canvas>();
    }
    // Hidden from the start: showing it is what loads a board.
    GameObject* viewObject = NewObject("UIMode3", canvas);
    // Made inactive before BoardView is added, so the view's fields are filled in below while it
    // is still hidden.
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<BoardView>();

    // A root of its own, outside the canvas: its active state is separate from the view object's,
    // so both have to be switched.
    GameObject* world = NewObject("ViewMode3");
    world->SetActive(false);
    view->mode3View = world;
    auto* backdrop = Node(world, "Backdrop", {})->AddComponent<SpriteRenderer>();
    backdrop->sprite = "map_background";
    backdrop->size = kBackdropSize;
    backdrop->sortingOrder = kBackdropSortingOrder;
    AddBackdropWings(*backdrop->gameObject);
    BuildFighters(*view, world);
    BuildProgress(*view, world);

    // A missing GameManager does not stop the build: the view is still returned, but no manager
    // holds its objects.
    if (GameManager* gm = FindGameManager()) {
        gm->UIMode3 = viewObject;
        gm->boardWorld = world;
    } else {
        Log::Error("board view built without a GameManager: board levels will not load");
    }
    RegisterBoardState();
    return view;
}

}  // namespace zx
