/*
 * Reports the user interface as JSON: which panels show, what the labels read, the win reward and
 * the level selector's page. The builders only read the objects they are given, and
 * RegisterScreensState wraps them in callbacks that run when the dump is collected, so the values
 * are those of that moment. Label texts are copied as displayed, not recomputed from game data.
 */
#include "app/automation/ScreensState.h"

#include "app/automation/StateDump.h"
#include "app/automation/TouchState.h"
#include "core/Prefs.h"
#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"
#include "game/progress/GameManager.h"
#include "ui/LevelSelector.h"
#include "ui/UIController.h"

namespace zx {
namespace {

// A panel counts as shown only if its parents are active too; a null reference counts as hidden.
bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->ActiveInHierarchy();
}

// A missing label gives null, while a label that is there but blank gives "", so the two can be
// told apart.
nlohmann::json TextOf(const Ref<Text>& label) {
    return label ? nlohmann::json(label->text) : nlohmann::json();
}

}  // namespace

nlohmann::json ScreensJson(const UIController& ui) {
    nlohmann::json labels{{"level", TextOf(ui.txtLevelMain)}, {"gameplayLevel", TextOf(ui.txtGamePlay)}};
    // The note's text counts only while it is on display; a hidden note gives null whatever text
    // it still holds.
    labels["saveNote"] = ui.txtSaveNote && ui.txtSaveNote->gameObject->ActiveInHierarchy()
                             ? nlohmann::json(TextOf(ui.txtSaveNote))
                             : nlohmann::json();
    // Without a GameManager the "lives" and "timer" keys are absent, not null.
    if (GameManager* gm = GameManager::Ins) {
        labels["lives"] = TextOf(gm->textEnergy);
        labels["timer"] = TextOf(gm->textTimer);
    }
    return {{"main", Shown(ui.panelMain)},
            {"gameplay", Shown(ui.panelGamePlay)},
            {"win", Shown(ui.panelWin)},
            {"lose", Shown(ui.panelLose)},
            {"selectLevel", Shown(ui.panelSelectLevel)},
            {"setting", Shown(ui.panelSetting)},
            {"labels", labels}};
}

// Puts the three labels next to the saved amount, which is read straight from Prefs and is 0 when
// nothing has been saved. A label that was not refreshed then differs from "stored".
nlohmann::json CoinsJson(const UIController& ui) {
    return {{"main", TextOf(ui.txtCoinMain)},
            {"win", TextOf(ui.txtCoinWin)},
            {"lose", TextOf(ui.txtCoinLose)},
            {"stored", Prefs::GetInt(GameManager::CoinPref, 0)}};
}

nlohmann::json WinJson(const UIController& ui) {
    return {
        {"rwdCoin", ui.rwdCoin}, {"x2Offered", ui.IsX2Offered()}, {"reward", TextOf(ui.txtCoinRewardWin)}};
}

nlohmann::json SelectorJson(const LevelSelector& selector) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < LevelSelector::kItemsPerPage; ++i) {
        // Empty slots are skipped, so an entry's place in the list need not match its slot; use
        // "number" to identify a level.
        GameObject* item = selector.levelItemLst[i].Get();
        if (!item) {
            continue;
        }
        GameObject* label = item->Find("LevelText");
        GameObject* panel = item->Find("Panel");
        Text* text = label ? label->GetComponent<Text>() : nullptr;
        Image* face = panel ? panel->GetComponent<Image>() : nullptr;
        items.push_back({{"number", text ? text->text : ""},
                         {"face", face ? face->sprite : ""},
                         {"shown", item->activeSelf()},
                         {"scale", item->transform.localScale.x}});
    }
    return {{"page", selector.currentPage},
            {"totalPage", selector.totalPage},
            {"pageText", selector.pageText ? selector.pageText->text : ""},
            {"items", items}};
}

void RegisterScreensState(Ref<UIController> ui, Ref<LevelSelector> selector) {
    // Each callback holds its own Ref and tests it at collection time, so the screens may be
    // destroyed between registration and the dump.
    StateDump::Register("screens", [ui] { return ui ? ScreensJson(*ui) : nlohmann::json(); });
    StateDump::Register("coins", [ui] { return ui ? CoinsJson(*ui) : nlohmann::json(); });
    StateDump::Register("win", [ui] { return ui ? WinJson(*ui) : nlohmann::json(); });
    StateDump::Register("selector",
                        [selector] { return selector ? SelectorJson(*selector) : nlohmann::json(); });
    RegisterTouchState();
}

}  // namespace zx
