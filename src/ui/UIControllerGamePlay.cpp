// The gameplay screen: its level labels, its buttons, and the Skip button stepping aside for a board's fight.
#include "ui/UIController.h"

#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/board/BoardView.h"
#include "game/chase/ChaseLevel.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "ui/ScreenActions.h"

namespace zx {
namespace {

constexpr Vector3 kSkipAsideAt{235, 700, 0};
constexpr float kSkipAsideScale = 0.9f;
constexpr double kSkipMoveSeconds = 0.3;

}  // namespace

using namespace screens;

// A board's fight slides the board down under the Skip button; for that while the button goes, a little
// smaller, to the gap between the lives and the no-ads button, clear of the board, the fighters, the army
// bar and both numbers and still 44 px tall on a small phone; it comes back when the board does.
void UIController::FollowBoardFight() {
    GameObject* skip = btnSkip.Get();
    bool fighting = BoardView::Ins && BoardView::Ins->IsFighting();
    if (!skip || fighting == skipAside_) {
        return;
    }
    if (!skipAside_) {
        skipRestAt_ = skip->transform.localPosition;
    }
    skipAside_ = fighting;
    DOKill(skip);
    // It grows again in its new place rather than crossing the screen over the fighters and their numbers.
    Vector3 to = fighting ? kSkipAsideAt : skipRestAt_;
    float scale = fighting ? kSkipAsideScale : 1.0f;
    skip->transform.localPosition = to;
    skip->transform.localScale = {0.01f, 0.01f, 1};
    DOScale(skip->transform, Vector3{scale, scale, 1}, kSkipMoveSeconds).SetEase(Ease::OutBack);
}

void UIController::ShowLevel(int level) {
    SetText(txtGamePlay, "Level " + std::to_string(level));
}

void UIController::ShowProgressGp(int level) {
    int c = level;
    int step = 5;
    if (c % 10 != 0) {
        int r = c % 10;
        step = r > 5 ? r - 5 : r;
    }
    for (size_t i = 0; i < lstProgressGp.size(); ++i) {
        SetSprite(lstProgressGp[i], static_cast<int>(i) <= step - 1 ? stepGpOn : stepGpOff);
    }
    if (imgProgressGp) {
        imgProgressGp->fillAmount = std::clamp((step - 1) * 0.25f, 0.0f, 1.0f);
    }
}

void UIController::BtnMainClick() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    ShowMainMenu();
    FadeFromBlack();
}

void UIController::BtnReplayGameClick() {
    LogLevelEvent("BtnReplayGameClick_");
    PlayClick();
    AfterInterstitial(LoadCurrentLevel);
}

void UIController::BtnNoAdsClick() {}

void UIController::BtnHintClick() {
    LogLevelEvent("BtnHintClick_");
    PlayClick();
    AfterRewardedVideo([] {
        if (LevelController::Ins) {
            LevelController::Ins->Hint();
        } else if (ChaseLevel::Ins) {
            ChaseLevel::Ins->Hint();
        }
    });
}

void UIController::BtnSkipClick() {
    LogLevelEvent("BtnSkipClick_");
    PlayClick();
    AfterRewardedVideo([] {
        if (GameManager::Ins) {
            GameManager::Ins->ApplyLevelAdvance();
            GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
        }
    });
}

}  // namespace zx
