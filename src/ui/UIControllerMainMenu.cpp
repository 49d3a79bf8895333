// The main menu: showing it, Play, and the fade from black into a level or back.
#include "ui/UIController.h"

#include "core/Prefs.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/common/Saturating.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "ui/ScreenActions.h"

namespace zx {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr double kSceneFadeSeconds = 0.35;

}  // namespace

using namespace screens;

void UIController::ShowMainMenu() {
    if (Sound()) {
        Sound()->PlayMusic(MusicId::kMenu, 1, true);
    }
    Show(panelMain, true);
    PlayBanner(logo);
    // Coins still in flight count up to the stored balance when they land.
    SetText(txtCoinMain,
            std::to_string(SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), -int64_t{coinsInFlight_})));
    int limit = GameManager::Ins ? GameManager::Ins->limitLevel : 0;
    SetText(txtLevelMain,
            "LEVEL " + std::to_string(Prefs::GetInt(GameManager::LvPref, 1)) + "/" + std::to_string(limit));
    if (txtSaveNote) {
        txtSaveNote->gameObject->SetActive(Prefs::SavingFails());
    }
}

void UIController::BtnStart() {
    StartLevel(GameManager::Ins ? GameManager::Ins->curLevel : 1);
}

void UIController::StartLevel(int level) {
    PlayClick();
    Show(panelMain, false);
    Show(panelGamePlay, true);
    if (GameManager::Ins) {
        GameManager::Ins->LoadLevel(level);
    }
    FadeFromBlack();
}

// The new view comes up out of black, so the change from the menu to a level (and back) is not a jump cut.
void UIController::FadeFromBlack() {
    Image* fade = imgFade.Get();
    if (!fade) {
        return;
    }
    DOKill(fade);
    fade->color = kBlack;
    fade->gameObject->SetActive(true);
    Ref<GameObject> shown(fade->gameObject);
    DOColor(*fade, kClear, kSceneFadeSeconds).OnComplete([shown] { Show(shown, false); });
}

}  // namespace zx
