/*
 * Builds the game's screens on one canvas: play, win, lose, main, level choice and settings, with
 * a fade sheet on top. A builder makes one screen and stores the parts that change later in
 * UIController's fields; the lives labels go to GameManager instead. Taps run back through
 * handlers that hold a Ref to the controller or the level selector. GameManager must already be in
 * the scene, or the lives labels and the coin template stay unwired. All the screens but the main
 * one are switched off as built, so only the main menu is left on.
 */
#include "app/ScreensScene.h"

#include "app/ScreensWidgets.h"
#include "app/automation/ScreensState.h"
#include "core/Log.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "game/common/BadgeSpacing.h"
#include "game/common/CanvasScale.h"
#include "game/progress/GameManager.h"
#include "ui/LevelSelector.h"
#include "ui/UIController.h"

namespace zx {
namespace {

using namespace screens;
using namespace screens::palette;

// Above the level views' own canvas, below the ad and promotion overlays.
constexpr int kScreensSortingOrder = 10;
constexpr float kTopRowY = 860;
constexpr float kPillX = 300;
constexpr Vector2 kRoundButton{170, 170};
constexpr Vector2 kWideButton{580, 170};
constexpr Vector2 kHudButton{136, 136};
constexpr Vector2 kLevelItem{236, 236};
// 44 px in the 640 px tall frame of a 360 x 800 phone, the smallest a finger is sure to hit.
constexpr Vector2 kLeastTouch{140, 140};
constexpr Vector2 kSwitchSize{278, 140};
// 12 units of track show above and below the knob: (140 - 116) / 2.
constexpr Vector2 kKnobSize{116, 116};

using Handler = void (UIController::*)();

// A click handler calling `handler` on `target` while the target lives.
template <class T>
std::function<void()> Call(Ref<T> target, void (T::*handler)()) {
    // The Ref is captured by value and tested at the click, not when the handler is made, so a
    // handler may outlive its target.
    return [target, handler] {
        if (target) {
            (target.Get()->*handler)();
        }
    };
}

// The level's number badges stay off this control.
void KeepBadgesOff(GameObject* control) {
    if (control) {
        control->tag = BadgeSpacing::kKeepClearTag;
    }
}

GameManager* FindGameManager() {
    // The manager may be a root itself or sit under one, as BuildRouteParts allows both, so the
    // whole tree of a root is searched. The first one found wins.
    for (const auto& root : Engine::Get().Roots()) {
        if (auto* gm = root->GetComponentInChildren<GameManager>(true)) {
            return gm;
        }
    }
    return nullptr;
}

// A skeleton view authored in world units, shown at its world size on the canvas.
SkeletonAnimation* AddSkeletonView(GameObject* parent, const std::string& name, Vector2 position,
                                   const std::string& skeleton, float worldScale) {
    GameObject* object = Node(parent, name, position);
    // A worldScale of 1 keeps the authored size; the hero's 1.4 shows it at 1.4 times that.
    float scale = worldScale * kCanvasUnitsPerWorldUnit;
    object->transform.localScale = {scale, scale, 1};
    auto* view = object->AddComponent<SkeletonAnimation>();
    view->skeletonName = skeleton;
    return view;
}

GameObject* AddWideButton(GameObject* parent, const std::string& name, Vector2 position,
                          const std::string& sprite, Color color, const std::string& icon,
                          const std::string& label, std::function<void()> handler) {
    GameObject* button = AddButton(parent, name, position, kWideButton, sprite, color, std::move(handler));
    // The icon's centre is 90 in from the left edge, at -580 / 2 + 90 = -200; the label moves 50
    // to the right to make up for it.
    AddIcon(button, "Icon", {-kWideButton.x / 2 + 90, 0}, {110, 110}, icon);
    AddText(button, "Label", {50, 4}, label, 68, kWhite);
    return button;
}

GameObject* AddRoundButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                           const std::string& sprite, Color color, const std::string& icon,
                           std::function<void()> handler) {
    GameObject* button = AddButton(parent, name, position, size, sprite, color, std::move(handler));
    AddIcon(button, "Icon", {0, 0}, size * 0.62f, icon);
    return button;
}

// A gameplay button whose action first plays a rewarded video, marked with the video icon.
GameObject* AddVideoButton(GameObject* parent, const std::string& name, Vector2 position,
                           const std::string& sprite, Color color, const std::string& icon,
                           const std::string& label, std::function<void()> handler) {
    GameObject* button = AddButton(parent, name, position, {320, 150}, sprite, color, std::move(handler));
    AddIcon(button, "Icon", {-90, 0}, {100, 100}, icon);
    AddText(button, "Label", {40, 4}, label, 60, kWhite);
    AddIcon(button, "Video", {130, 50}, {64, 64}, "icon_video");
    return button;
}

// A screen over the others: "Panel<name>" holding the full-screen "Bg<name>" and the "Content<name>" that
// comes and goes in front of it.
struct Overlay {
    GameObject* panel = nullptr;
    Image* backdrop = nullptr;
    GameObject* content = nullptr;
};

// The backdrop starts clear and lies beside the content, not above it in the tree, so a change to
// one leaves the other alone. It is made first, which puts it behind.
Overlay AddOverlay(GameObject* canvas, const std::string& name) {
    Overlay overlay;
    overlay.panel = Node(canvas, "Panel" + name);
    overlay.backdrop = AddBackdrop(overlay.panel, "Bg" + name, "map_background", kClear);
    overlay.content = Node(overlay.panel, "Content" + name);
    return overlay;
}

// A popup's card with a header strip carrying the title, and the close button at the strip's right end.
void AddPopupCard(GameObject* content, Vector2 cardSize, float headerY, float headerWidth,
                  const std::string& title, const std::string& closeName, float closeX,
                  std::function<void()> close) {
    AddImage(content, "Card", {0, 0}, cardSize, "panel", kCream)->raycastTarget = false;
    AddImage(content, "Header", {0, headerY}, {headerWidth, 150}, "panel_header", kNavy)->raycastTarget =
        false;
    AddText(content, "Title", {0, headerY + 4}, title, 72, kWhite);
    // kLeastTouch and not kHudButton, whose 136 is under the 140 a finger needs. The centre is 10
    // above the header's.
    AddRoundButton(content, closeName, {closeX, headerY + 10}, kLeastTouch, "button_red", kRed, "icon_close",
                   std::move(close));
}

// This screen is no overlay: it has no backdrop, so the level stays visible behind it. Its bar,
// pill and buttons are kept clear of number badges because the level is played underneath.
void BuildGamePlay(UIController& ui, GameObject* canvas, GameManager* gm) {
    Ref<UIController> ref(&ui);
    GameObject* panel = Node(canvas, "PanelGamePlay");
    ui.panelGamePlay = panel;

    Image* topBar =
        AddImage(panel, "TopBar", {0, kTopRowY + 10}, {kCanvasWidth, 200}, "panel_header", kNavyGlass);
    topBar->raycastTarget = false;
    // Tagging the bar also covers the height of the home and replay buttons: it spans y 770 to
    // 970, and the 136 buttons at 870 reach from 802 to 938.
    KeepBadgesOff(topBar->gameObject);
    AddRoundButton(panel, "BtnMainClick", {-455, kTopRowY + 10}, kHudButton, "button_blue", kBlue,
                   "icon_home", Call(ref, &UIController::BtnMainClick));
    AddRoundButton(panel, "BtnReplayGameClick", {455, kTopRowY + 10}, kHudButton, "button_yellow", kYellow,
                   "icon_replay", Call(ref, &UIController::BtnReplayGameClick));
    ui.txtGamePlay = AddText(panel, "TxtGamePlay", {0, kTopRowY + 40}, "Level 1", 64, kWhite);

    // The progress strip: five marks on a bar that fills a quarter per mark.
    constexpr float kStripWidth = 520;
    constexpr float kStripY = kTopRowY - 40;
    AddImage(panel, "ProgressTrack", {0, kStripY}, {kStripWidth, 18}, "", kTrack)->raycastTarget = false;
    Image* bar = AddImage(panel, "ImgProgressGp", {0, kStripY}, {kStripWidth, 18}, "", kGold);
    bar->raycastTarget = false;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    ui.imgProgressGp = bar;
    ui.stepGpOn = "progress_done";
    ui.stepGpOff = "progress_todo";
    for (int i = 0; i < 5; ++i) {
        // Half the width is 260 and the step 130, so the marks stand at -260, -130, 0, 130 and
        // 260. Mark i is reached at a fill of i / 4: 0.5 ends at the third mark. A change to the
        // count of marks has to change the divisor as well.
        Vector2 at{-kStripWidth / 2 + i * kStripWidth / 4, kStripY};
        ui.lstProgressGp.push_back(
            AddIcon(panel, "Step" + std::to_string(i + 1), at, {60, 60}, ui.stepGpOff));
    }

    Pill lives = AddLivesPill(panel, "LivesGp", {-kPillX, kTopRowY - 150});
    // The tag goes on the parent of the value text, since the text alone would leave the rest of
    // the pill uncovered.
    KeepBadgesOff(lives.value->gameObject->Parent());
    if (gm) {
        // GameManager has a pair of lives fields for each screen that shows a pill, so a new
        // screen needs a pair of its own.
        gm->textEnergyGp = lives.value;
        gm->textTimerGp = lives.extra;
    }

    // Clear of the banner ad along the bottom edge.
    constexpr float kBottomY = -690;
    ui.btnHint = AddVideoButton(panel, "BtnHintClick", {-330, kBottomY}, "button_green", kGreen, "icon_hint",
                                "HINT", Call(ref, &UIController::BtnHintClick));

    KeepBadgesOff(ui.btnHint.Get());
    KeepBadgesOff(AddRoundButton(panel, "BtnNoAdsClick", {455, kTopRowY - 150}, kHudButton, "button_grey",
                                 kGrey, "icon_noads", Call(ref, &UIController::BtnNoAdsClick)));

    ui.btnSkip = AddVideoButton(panel, "BtnSkipClick", {330, kBottomY}, "button_blue", kBlue, "icon_skip",
                                "SKIP", Call(ref, &UIController::BtnSkipClick));
    KeepBadgesOff(ui.btnSkip.Get());
    panel->SetActive(false);
}

void BuildWin(UIController& ui, GameObject* canvas, GameManager* gm) {
    Ref<UIController> ref(&ui);
    // Bound by position to Overlay's members. Panel and content have the same type, so swapping
    // those two in the struct would still compile and mix them up here and in the other overlays.
    auto [panel, backdrop, content] = AddOverlay(canvas, "Win");
    ui.panelWin = panel;
    ui.bgWin = backdrop;
    ui.contentWin = content;

    Pill lives = AddLivesPill(content, "LivesWin", {-kPillX, kTopRowY});
    Pill coins = AddCoinPill(content, "CoinWin", {kPillX, kTopRowY});
    ui.txtCoinWin = coins.value;
    if (gm) {
        gm->textEnergyWin = lives.value;
        gm->textTimerWin = lives.extra;
    }

    ui.logoWin = AddSkeletonView(content, "LogoWin", {0, 520}, "win_banner", 1);
    AddImage(content, "CardWin", {0, 0}, {900, 780}, "panel", kCream)->raycastTarget = false;
    AddText(content, "TitleReward", {0, 250}, "REWARD", 60, kNavy, false);
    AddIcon(content, "RewardCoin", {-110, 110}, {140, 140}, "coin", kGold);
    ui.txtCoinRewardWin = AddText(content, "TxtCoinRewardWin", {60, 110}, "30", 120, kGold);

    // Kept in a field so that the controller can reach the button; the screen's other buttons are
    // left to their handlers.
    GameObject* x2 = AddWideButton(content, "BtnX2Win", {0, -110}, "button_yellow", kYellow, "icon_video",
                                   "X2 COINS", Call(ref, &UIController::BtnX2Win));
    ui.btnX2 = x2;
    AddWideButton(content, "BtnNextWin", {0, -310}, "button_green", kGreen, "icon_next", "NEXT",
                  Call(ref, &UIController::BtnNextWin));
    AddRoundButton(content, "BtnReplayWin", {-200, -580}, kRoundButton, "button_blue", kBlue, "icon_replay",
                   Call(ref, &UIController::BtnReplayWin));
    AddRoundButton(content, "BtnMainWin", {200, -580}, kRoundButton, "button_blue", kBlue, "icon_home",
                   Call(ref, &UIController::BtnMainWin));
    panel->SetActive(false);
}

void BuildLose(UIController& ui, GameObject* canvas, GameManager* gm) {
    Ref<UIController> ref(&ui);
    auto [panel, backdrop, content] = AddOverlay(canvas, "Lose");
    ui.panelLose = panel;
    ui.bgLose = backdrop;
    ui.contentLose = content;

    // The same pills as the win screen: the life this loss took shows where the player looks for lives.
    Pill lives = AddLivesPill(content, "LivesLose", {-kPillX, kTopRowY});
    Pill coins = AddCoinPill(content, "CoinLose", {kPillX, kTopRowY});
    ui.txtCoinLose = coins.value;
    if (gm) {
        gm->textEnergyLose = lives.value;
        gm->textTimerLose = lives.extra;
    }

    ui.logoLose = AddSkeletonView(content, "LogoLose", {0, 520}, "lose_banner", 1);
    AddImage(content, "CardLose", {0, 0}, {900, 780}, "panel", kCream)->raycastTarget = false;
    AddText(content, "TitleLose", {0, 260}, "LEVEL FAILED", 52, kNavy, false);
    AddIcon(content, "Heart", {0, 110}, {170, 170}, "heart", kHeart);

    AddWideButton(content, "BtnSkipLose", {0, -130}, "button_green", kGreen, "icon_video", "SKIP",
                  Call(ref, &UIController::BtnSkipLose));
    AddWideButton(content, "BtnReplayLose", {0, -320}, "button_yellow", kYellow, "icon_replay", "REPLAY",
                  Call(ref, &UIController::BtnReplayLose));
    AddRoundButton(content, "BtnMainLose", {0, -580}, kRoundButton, "button_blue", kBlue, "icon_home",
                   Call(ref, &UIController::BtnMainLose));
    panel->SetActive(false);
}

void BuildMain(UIController& ui, GameObject* canvas, GameManager* gm) {
    Ref<UIController> ref(&ui);
    GameObject* panel = Node(canvas, "PanelMain");
    ui.panelMain = panel;
    // This backdrop is taken out of the tap test, unlike those from AddOverlay, which keep what
    // AddBackdrop gave them.
    AddBackdrop(panel, "BgMain", "map_background", kSky)->raycastTarget = false;

    Pill lives = AddLivesPill(panel, "LivesMain", {-kPillX, kTopRowY});
    Pill coins = AddCoinPill(panel, "CoinMain", {kPillX, kTopRowY});
    ui.txtCoinMain = coins.value;
    if (gm) {
        gm->textEnergy = lives.value;
        gm->textTimer = lives.extra;
    }

    ui.logo = AddSkeletonView(panel, "Logo", {0, 560}, "logo_banner", 1);
    ui.hero = AddSkeletonView(panel, "Hero", {0, -110}, "hero", 1.4f);
    // Track 0, looping. Set at once, so that the hero moves from the first frame the main menu is
    // shown.
    ui.hero->SetAnimation(0, "idle", true);
    AddImage(panel, "LevelRibbon", {0, 250}, {640, 120}, "panel_header", kNavyGlass)->raycastTarget = false;
    ui.txtLevelMain = AddText(panel, "TxtLevelMain", {0, 254}, "LEVEL 1/1", 66, kWhite);
    ui.txtSaveNote = AddText(panel, "TxtSaveNote", {0, 170}, "Progress cannot be saved", 40, kWhite);
    // Built with the screen but switched off, so the warning is not seen while progress saves;
    // later code has only to switch it on.
    ui.txtSaveNote->gameObject->SetActive(false);

    AddWideButton(panel, "BtnStart", {0, -300}, "button_green", kGreen, "icon_play", "PLAY",
                  Call(ref, &UIController::BtnStart));
    AddRoundButton(panel, "ShowSelectLevel", {-260, -520}, {190, 190}, "button_blue", kBlue, "icon_levels",
                   Call(ref, &UIController::ShowSelectLevel));
    AddRoundButton(panel, "ShowSetting", {260, -520}, {190, 190}, "button_blue", kBlue, "icon_settings",
                   Call(ref, &UIController::ShowSetting));
}

LevelSelector* BuildSelectLevel(UIController& ui, GameObject* canvas, GameManager* gm) {
    Ref<UIController> ref(&ui);
    auto [panel, backdrop, content] = AddOverlay(canvas, "SelectLevel");
    ui.panelSelectLevel = panel;
    ui.bgSelectLevel = backdrop;
    ui.contentSelectLevel = content;

    AddPopupCard(content, {980, 1440}, 660, 720, "LEVELS", "CloseSelectLevel", 430,
                 Call(ref, &UIController::CloseSelectLevel));

    GameObject* selectorObject = Node(content, "LevelSelector", {0, 20});
    auto* selector = selectorObject->AddComponent<LevelSelector>();
    Ref<LevelSelector> sel(selector);
    // Neither the holder nor the items are handed to the selector through a field, unlike the page
    // buttons and the page text, so renaming, reordering or nesting them differently has to be
    // checked against LevelSelector.
    GameObject* holder = Node(selectorObject, "Holder");
    for (int i = 0; i < LevelSelector::kItemsPerPage; ++i) {
        int column = i % 3;
        int row = i / 3;
        // Integer column and row first, then positions: i 0 lands at (-290, 390), i 4 at (0, 130)
        // and i 5 at (290, 130).
        Vector2 at{(column - 1) * 290.0f, 390 - row * 260.0f};
        // k is the slot on the page, counted from 1, not a level number. The handler passes the
        // same k whichever page shows, so the level has to come from slot and page together.
        int k = i + 1;
        GameObject* item =
            AddButton(holder, "LevelItem" + std::to_string(k), at, kLevelItem, "", kClear, [sel, k] {
                if (sel) {
                    sel->LoadLevel(k);
                }
            });
        // The button itself is clear; this child is the picture the player sees. It starts as
        // locked, which shows no level as open before the selector has set it.
        AddImage(item, "Panel", {0, 0}, kLevelItem, "level_locked", kWhite);
        AddText(item, "LevelText", {0, 6}, std::to_string(k), 84, kWhite);
    }
    selector->unlockLevel = "level_passed";
    selector->currentLevel = "level_current";
    selector->lockLevel = "level_locked";
    // Without a manager the limit is one page's worth, so the screen can still be built.
    int limit = gm ? gm->limitLevel : LevelSelector::kItemsPerPage;
    // Rounds up, so a part-filled last page counts: with 9 to a page, 60 levels would give 68 / 9
    // = 7 pages. The floor of 1 keeps a page for a limit of 0.
    selector->totalPage =
        std::max(1, (limit + LevelSelector::kItemsPerPage - 1) / LevelSelector::kItemsPerPage);

    GameObject* prev = AddButton(content, "PrePage", {-300, -580}, {170, 140}, "button_blue", kBlue,
                                 Call(sel, &LevelSelector::PrePage));
    selector->btnPrePage = prev->GetComponent<Button>();
    AddText(prev, "Label", {0, 4}, "<", 84, kWhite);
    selector->pageText = AddText(content, "PageText", {0, -580}, "1/1", 68, kNavy, false);
    GameObject* next = AddButton(content, "NextPage", {300, -580}, {170, 140}, "button_blue", kBlue,
                                 Call(sel, &LevelSelector::NextPage));
    selector->btnNextPage = next->GetComponent<Button>();
    AddText(next, "Label", {0, 4}, ">", 84, kWhite);
    panel->SetActive(false);
    return selector;
}

void BuildSetting(UIController& ui, GameObject* canvas) {
    Ref<UIController> ref(&ui);
    auto [panel, backdrop, content] = AddOverlay(canvas, "Setting");
    ui.panelSetting = panel;
    ui.bgSetting = backdrop;
    ui.contentSetting = content;

    AddPopupCard(content, {900, 1000}, 450, 680, "SETTINGS", "CloseSetting", 400,
                 Call(ref, &UIController::CloseSetting));

    ui.btnOn = "switch_on";
    ui.btnOff = "switch_off";
    ui.soundOn = "icon_sound_on";
    ui.soundOff = "icon_sound_off";
    ui.musicOn = "icon_music_on";
    ui.musicOff = "icon_music_off";
    struct Row {
        const char* button;
        const char* label;
        float y;
        Handler handler;
    };
    for (const Row& row : {Row{"BtnSoundClick", "SOUND", 210, &UIController::BtnSoundClick},
                           Row{"BtnMusicClick", "MUSIC", -10, &UIController::BtnMusicClick}}) {
        // The handler tells the rows apart, and the flag then picks which fields the row fills. A
        // third row would count as music and overwrite its fields unless this test grows with it.
        bool sound = row.handler == &UIController::BtnSoundClick;
        Image* icon = AddIcon(content, std::string(row.label) + "Icon", {-300, row.y}, {130, 130},
                              sound ? ui.soundOn : ui.musicOn, kBlue);
        AddText(content, std::string(row.label) + "Label", {-60, row.y}, row.label, 60, kNavy, false);
        // Built in the on position, with the on picture and the knob at knobOnX, without reading
        // the saved setting; the stored track and knob let the controller change both later.
        GameObject* button = AddButton(content, row.button, {250, row.y}, kSwitchSize, ui.btnOn, kWhite,
                                       Call(ref, row.handler));
        Image* track = button->GetComponent<Image>();
        Image* knob = AddIcon(button, "Knob", {ui.knobOnX, 0}, kKnobSize, "switch_knob");
        (sound ? ui.imgSound : ui.imgMusic) = icon;
        (sound ? ui.imgBtnSound : ui.imgBtnMusic) = track;
        (sound ? ui.knobSound : ui.knobMusic) = knob->gameObject;
    }
    struct StoreButton {
        const char* button;
        const char* label;
        float x;
        Handler handler;
    };
    for (const StoreButton& store :
         {StoreButton{"BtnRateClick", "RATE", -280, &UIController::BtnRateClick},
          StoreButton{"BtnMoreGameClick", "MORE", 0, &UIController::BtnMoreGameClick},
          StoreButton{"BtnShareClick", "SHARE", 280, &UIController::BtnShareClick}}) {
        // 250 wide at a spacing of 280 leaves 30 between neighbours; the height is the least a
        // finger is sure to hit.
        GameObject* button = AddButton(content, store.button, {store.x, -260}, {250, kLeastTouch.y},
                                       "button_yellow", kYellow, Call(ref, store.handler));
        AddText(button, "Label", {0, 4}, store.label, 56, kWhite);
    }
    panel->SetActive(false);
}

// The template of one flying coin: a picture on the screens' canvas.
PrefabRef CoinTemplate() {
    return MakePrefab("effCoin", [](GameObject& coin) {
        auto* image = coin.AddComponent<Image>();
        image->sprite = "coin";
        image->color = kGold;
        image->size = {84, 84};
        // A coin in flight must not catch a tap meant for a button under it.
        image->raycastTarget = false;
        image->preserveAspect = true;
    });
}

}  // namespace

GameObject* BuildScreens() {
    // Looked up once and handed to the builders, which test it for null: without a manager the
    // screens are still built, and what depends on it is skipped.
    GameManager* gm = FindGameManager();
    if (!gm) {
        Log::Error("screens built without a GameManager: lives labels and the coin template are not wired");
    }
    GameObject* canvas = NewObject("Screens");
    canvas->AddComponent<Canvas>()->sortingOrder = kScreensSortingOrder;
    // Made before the screens, because the builders store what they make in its fields.
    auto* ui = canvas->AddComponent<UIController>();

    // Build order is drawing order: level choice and settings come after the main menu and so lie
    // over it.
    BuildGamePlay(*ui, canvas, gm);
    BuildWin(*ui, canvas, gm);
    BuildLose(*ui, canvas, gm);
    BuildMain(*ui, canvas, gm);
    LevelSelector* selector = BuildSelectLevel(*ui, canvas, gm);
    BuildSetting(*ui, canvas);
    // Last, so it lies over every screen; it never takes a tap.
    Image* fade = AddImage(canvas, "ImgFade", {0, 0}, {kCanvasWidth, kCanvasHeight}, "", {0, 0, 0, 0});
    fade->raycastTarget = false;
    fade->gameObject->SetActive(false);
    ui->imgFade = fade;
    // A template that is already set stays; this one is the fallback.
    if (gm && !gm->effCoin) {
        gm->effCoin = CoinTemplate();
    }
    // Comes last, so what it is given is fully built.
    RegisterScreensState(ui, selector);
    return canvas;
}

}  // namespace zx
