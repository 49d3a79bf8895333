// The win screen: its fade, what a win pays, the X2 payout, and its three ways on.
#include "ui/UIController.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "ui/ScreenActions.h"

namespace zx {
namespace {

constexpr int kFirstWinCoins = 30;
constexpr int kReplayWinCoins = 2;

}  // namespace

using namespace screens;

void UIController::ShowWin() {
    LogLevelEvent("WinLevel_");
    if (Sound()) {
        Sound()->StopBgMusic();
    }
    PlaySound(SoundId::kWin);
    Show(contentWin, false);
    Show(panelWin, true);
    if (!bgWin) {
        OnWinFaded();
        return;
    }
    DOKill(bgWin.Get());
    bgWin->color = kFadedOut;
    DOColor(*bgWin, Color::White(), kFadeSeconds).OnComplete(BindWeak(this, &UIController::OnWinFaded));
}

// The reward is decided only now, by the counters as they stand after the fade.
void UIController::OnWinFaded() {
    Show(contentWin, true);
    PlayBanner(logoWin);
    GameManager* gm = GameManager::Ins;
    if (!gm) {
        return;
    }
    gm->lvBefore = gm->curLevel;
    if (gm->curLevel == gm->maxLevel) {
        rwdCoin = kFirstWinCoins;
        SetCoinPref(kFirstWinCoins);
        StartCoroutine(RewardCoinAll(txtCoinRewardWin ? txtCoinRewardWin->gameObject : nullptr,
                                     txtCoinWin ? txtCoinWin->gameObject : nullptr, 10, 3, nullptr));
    } else if (gm->curLevel < gm->maxLevel) {
        rwdCoin = kReplayWinCoins;
        SetCoin(kReplayWinCoins);
    }
    x2Offered_ = true;
    Show(btnX2, true);
    SetText(txtCoinRewardWin, std::to_string(rwdCoin));
    gm->ApplyLevelAdvance();
}

void UIController::BtnX2Win() {
    LogLevelEvent("BtnX2Win_");
    PlayClick();
    if (!x2Offered_) {
        return;
    }
    AfterRewardedVideo(BindWeak(this, &UIController::PayX2));
}

void UIController::PayX2() {
    // One payout per win, also when two videos finish for the same screen.
    if (!x2Offered_) {
        return;
    }
    x2Offered_ = false;
    Show(btnX2, false);
    GameObject* root = txtCoinRewardWin ? txtCoinRewardWin->gameObject : nullptr;
    GameObject* target = txtCoinWin ? txtCoinWin->gameObject : nullptr;
    bool firstWin = rwdCoin == kFirstWinCoins;
    int bonus = firstWin ? 60 : 4;
    SetCoinPref(bonus);
    StartCoroutine(firstWin ? RewardCoinAll(root, target, 10, 6, nullptr)
                            : RewardCoinAll(root, target, 4, 1, nullptr));
    // The card reads what this win has paid in all.
    SetText(txtCoinRewardWin, std::to_string(rwdCoin + bonus));
}

void UIController::BtnNextWin() {
    LogLevelEvent("BtnNextWin_");
    PlayClick();
    Ref<UIController> self(this);
    AfterInterstitial([self] {
        if (self) {
            Show(self->panelWin, false);
            LoadCurrentLevel();
        }
    });
}

void UIController::BtnReplayWin() {
    LogLevelEvent("BtnReplayWin_");
    PlayClick();
    AfterInterstitial(BindWeak(this, &UIController::ReplayWon));
}

// The win already unlocked the next level; only the level to play goes back to the one won.
void UIController::ReplayWon() {
    Show(panelWin, false);
    GameManager* gm = GameManager::Ins;
    if (!gm) {
        return;
    }
    if (gm->lvBefore != gm->limitLevel) {
        gm->curLevel -= 1;
    } else {
        gm->curLevel = gm->lvBefore;
    }
    gm->SaveData();
    gm->LoadLevel(gm->curLevel);
}

void UIController::BtnMainWin() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    Show(panelWin, false);
    ShowMainMenu();
    FadeFromBlack();
}

}  // namespace zx
