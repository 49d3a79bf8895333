/*
 * Builds the prototype's scene in code: a world object with the grass field, an object carrying
 * both the map and the game controller, and a canvas with the panels. The panel builders store the
 * panels, texts and buttons the controller needs in its fields, so the controller has to exist
 * before they run. Clicks travel the other way, through handlers that hold a Ref to the controller
 * and call one of its methods. State registration comes last, when those fields are filled.
 */
#include "app/PrototypeScene.h"

#include <string>

#include "app/ScreensWidgets.h"
#include "app/automation/PrototypeState.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "prototype/GameController.h"
#include "prototype/PrototypeMap.h"
#include "prototype/PrototypeTemplates.h"

namespace zx {
namespace {

using namespace screens;
using namespace screens::palette;

constexpr Vector2 kWideButton{560, 160};
constexpr Vector2 kLevelButton{220, 220};
constexpr Vector2 kHudButton{136, 136};
constexpr float kTitleY = 520;
constexpr Color kDim{0.05f, 0.08f, 0.16f, 0.72f};

// The Ref is copied into the handler and tested at the click, so a click that comes after the
// controller is gone does nothing instead of calling through a dead pointer.
std::function<void()> Call(Ref<GameController> target, void (GameController::*handler)()) {
    return [target, handler] {
        if (target) {
            (target.Get()->*handler)();
        }
    };
}

GameObject* WideButton(GameObject* parent, const std::string& name, Vector2 position,
                       const std::string& sprite, Color color, const std::string& label,
                       std::function<void()> handler) {
    GameObject* button = AddButton(parent, name, position, kWideButton, sprite, color, std::move(handler));
    AddText(button, "Label", {0, 4}, label, 68, kWhite);
    return button;
}

// An empty picture name still gets a backdrop when the colour is visible: the result panels pass
// none, and kDim's alpha of 0.72 lays a plain dark sheet. With no picture and alpha 0 the panel
// stays a bare node.
GameObject* Panel(GameObject* canvas, const std::string& name, const std::string& backdrop, Color color) {
    GameObject* panel = Node(canvas, name);
    if (!backdrop.empty() || color.a > 0) {
        AddBackdrop(panel, "Bg", backdrop, color);
    }
    return panel;
}

void BuildStart(GameController& gc, GameObject* canvas) {
    Ref<GameController> ref(&gc);
    GameObject* panel = Panel(canvas, "PanelStart", "proto_backdrop", kWhite);
    AddText(panel, "Title", {0, kTitleY}, "Line Drawing", 120, kCream);
    AddText(panel, "Subtitle", {0, kTitleY - 130}, "Tap a road, win by the larger number", 52, kWhite);
    gc.cointText = AddCoinPill(panel, "Coins", {0, 160}).value;
    WideButton(panel, "BtnNewGame", {0, -120}, "button_green", kGreen, "Play",
               Call(ref, &GameController::NewGame));
    WideButton(panel, "BtnShowSelectLevel", {0, -320}, "button_blue", kBlue, "Levels",
               Call(ref, &GameController::ShowSelectLevel));
    gc.startGamePanel = panel;
}

void BuildSelect(GameController& gc, GameObject* canvas) {
    Ref<GameController> ref(&gc);
    GameObject* panel = Panel(canvas, "PanelSelectLevel", "proto_backdrop", kWhite);
    AddText(panel, "Title", {0, 700}, "Levels", 110, kCream);
    for (int i = 0; i < GameController::MAXLEVEL; ++i) {
        int level = i + 1;
        // Three to a row, 280 units apart and centred on x 0: level 1 lands at (-280, 420), level
        // 3 at (280, 420) and level 4 starts the next row at (-280, 140). i / 3 must stay an
        // integer division, or the rows would slope.
        Vector2 at{float(i % 3 - 1) * 280, 420 - float(i / 3) * 280};
        GameObject* button =
            AddButton(panel, std::to_string(level), at, kLevelButton, "level_current", kYellow, [ref, level] {
                if (ref) {
                    ref->SelectLevel(level);
                }
            });
        AddText(button, "Number", {0, 4}, std::to_string(level), 90, kWhite);
        // Appended in level order, so level 1's button goes in first.
        gc.buttonLevelArr.emplace_back(button);
    }
    WideButton(panel, "BtnShowStartMenu", {0, -760}, "button_red", kRed, "Back",
               Call(ref, &GameController::ShowStartMenu));
    gc.selectLevelPanel = panel;
}

void BuildInGame(GameController& gc, GameObject* canvas) {
    Ref<GameController> ref(&gc);
    GameObject* panel = Node(canvas, "PanelInGame");
    GameObject* home = AddButton(panel, "BtnHome", {-440, 860}, kHudButton, "button_blue", kBlue,
                                 Call(ref, &GameController::ShowStartMenu));
    AddIcon(home, "Icon", {0, 0}, kHudButton * 0.62f, "icon_home");
    gc.levelText = AddText(panel, "Level", {0, 860}, "Level 1", 72, kWhite);
    gc.inGamePanel = panel;
}

// One builder for both endings, called once with each value. Next runs the same NewGame as the
// start screen's Play, while Retry runs ReloadLevel; the branch also decides which panel field of
// the controller is filled.
void BuildResult(GameController& gc, GameObject* canvas, bool won) {
    Ref<GameController> ref(&gc);
    GameObject* panel = Panel(canvas, won ? "PanelWin" : "PanelLose", "", kDim);
    AddImage(panel, "Banner", {0, 420}, {900, 360}, won ? "banner_win" : "banner_lose", kWhite)
        ->raycastTarget = false;
    AddText(panel, "Title", {0, 160}, won ? "Map won!" : "Your unit fell", 96, won ? kGold : kRed);
    if (won) {
        gc.nextLevelButton = WideButton(panel, "BtnNext", {0, -120}, "button_green", kGreen, "Next",
                                        Call(ref, &GameController::NewGame));
        WideButton(panel, "BtnWinHome", {0, -320}, "button_blue", kBlue, "Home",
                   Call(ref, &GameController::ShowStartMenu));
        gc.winGamePanel = panel;
    } else {
        WideButton(panel, "BtnReloadLevel", {0, -120}, "button_yellow", kYellow, "Retry",
                   Call(ref, &GameController::ReloadLevel));
        WideButton(panel, "BtnLoseHome", {0, -320}, "button_blue", kBlue, "Home",
                   Call(ref, &GameController::ShowStartMenu));
        gc.loseGamePanel = panel;
    }
}

}  // namespace

void BuildPrototypeScene() {
    GameObject* world = NewObject("PrototypeMap");
    auto* field = NewObject("Field", world)->AddComponent<SpriteRenderer>();
    field->sprite = "proto_grass";
    field->size = {6.4f, 11.2f};
    // Low enough to lie behind sprites left at order 0.
    field->sortingOrder = -10;

    GameObject* controller = NewObject("GameController");
    controller->tag = "GameController";
    auto* map = controller->AddComponent<PrototypeMap>();
    auto* gc = controller->AddComponent<GameController>();
    FillPrototypeMap(*map, world);

    GameObject* canvas = NewObject("PrototypeCanvas");
    canvas->AddComponent<Canvas>();
    // Later panels lie over earlier ones, so the start screen, built last, is on top. None of
    // these builders switches its panel off.
    BuildInGame(*gc, canvas);
    BuildResult(*gc, canvas, true);
    BuildResult(*gc, canvas, false);
    BuildSelect(*gc, canvas);
    BuildStart(*gc, canvas);
    RegisterPrototypeState();
}

}  // namespace zx
