// The screens' hub: its lifetime, the level events it follows, and what every screen shares.
#include "ui/UIController.h"

#include "game/progress/GameManager.h"
#include "game/progress/SoundIds.h"
#include "services/ads/API.h"
#include "ui/ScreenActions.h"

namespace zx {

using namespace screens;

UIController* UIController::Ins = nullptr;

void UIController::Awake() {
    Ins = this;
}

void UIController::Start() {
    FollowLevels();
    ShowMainMenu();
    SetCoin(0);
}

void UIController::Update() {
    FollowBoardFight();
}

void UIController::FollowLevels() {
    followed_ = GameManager::Ins;
    if (!followed_) {
        return;
    }
    wonId_ = followed_->OnLevelWon.Subscribe([this](int) { ShowWin(); });
    lostId_ = followed_->OnLevelLost.Subscribe([this](int) { ShowLose(); });
    loadedId_ = followed_->OnLevelLoaded.Subscribe([this](int level, bool board) {
        if (GameObject* hint = btnHint.Get()) {
            hint->SetActive(!board);
        }
        ShowLevel(level);
        ShowProgressGp(level);
    });
}

void UIController::LeaveLevels() {
    // The manager may already be gone when the scene is torn down; its events went with it.
    if (!followed_ || followed_ != GameManager::Ins) {
        return;
    }
    followed_->OnLevelWon.Unsubscribe(wonId_);
    followed_->OnLevelLost.Unsubscribe(lostId_);
    followed_->OnLevelLoaded.Unsubscribe(loadedId_);
    followed_ = nullptr;
}

// Flights stop with this object and their coins never land.
void UIController::OnDisable() {
    coinsInFlight_ = 0;
}

void UIController::OnDestroy() {
    LeaveLevels();
    if (Ins == this) {
        Ins = nullptr;
    }
}

void UIController::PlayClick() {
    PlaySound(SoundId::kClick);
}

void UIController::LogLevelEvent(const std::string& prefix) {
    if (API::Ins && GameManager::Ins) {
        API::Ins->LogEvent(prefix + std::to_string(GameManager::Ins->curLevel));
    }
}

}  // namespace zx
