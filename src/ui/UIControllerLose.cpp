// The lose screen: its fade, the life it takes, and its three ways on.
#include "ui/UIController.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "ui/ScreenActions.h"

namespace zx {

using namespace screens;

void UIController::ShowLose() {
    LogLevelEvent("LoseLevel_");
    PlaySound(SoundId::kLose);
    if (GameManager::Ins) {
        GameManager::Ins->UseEnergy();
    }
    // The content stays hidden until the backdrop has faded in; `faded` then shows it and starts
    // the banner.
    Show(contentLose, false);
    Show(panelLose, true);
    // The fade can outlast this controller, so the callback holds a Ref and checks it.
    Ref<UIController> self(this);
    auto faded = [self] {
        if (self) {
            Show(self->contentLose, true);
            PlayBanner(self->logoLose);
        }
    };
    // Without a backdrop there is no tween to wait for, so the content appears at once.
    if (!bgLose) {
        faded();
        return;
    }
    // Stops a fade left from an earlier loss before the colour restarts from clear.
    DOKill(bgLose.Get());
    bgLose->color = kFadedOut;
    DOColor(*bgLose, Color::White(), kFadeSeconds).OnComplete(faded);
}

void UIController::BtnSkipLose() {
    LogLevelEvent("BtnSkipLose_");
    PlayClick();
    Ref<UIController> self(this);
    AfterRewardedVideo([self] {
        if (!self) {
            return;
        }
        // Inside the reward callback, so the panel stays open when no video was earned.
        Show(self->panelLose, false);
        if (GameManager::Ins) {
            // The advance comes first because the next line loads whatever curLevel holds by then.
            GameManager::Ins->ApplyLevelAdvance();
            GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
        }
    });
}

void UIController::BtnReplayLose() {
    LogLevelEvent("BtnReplayLose_");
    PlayClick();
    Ref<UIController> self(this);
    AfterInterstitial([self] {
        if (self) {
            Show(self->panelLose, false);
            LoadCurrentLevel();
        }
    });
}

// No ad stands in front of this way out, so it runs at once and needs no Ref to itself.
void UIController::BtnMainLose() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    Show(panelLose, false);
    ShowMainMenu();
    FadeFromBlack();
}

}  // namespace zx
