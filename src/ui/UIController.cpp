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
    // Adding zero leaves the balance alone but fills every coin label.
    SetCoin(0);
}

void UIController::Update() {
    FollowBoardFight();
}

// The handlers hold this screen weakly and it leaves the manager it joined, also when another manager has
// taken over `Ins` since: the manager it joined may outlive it and raise again.
void UIController::FollowLevels() {
    followed_ = Ref<GameManager>(GameManager::Ins);
    GameManager* manager = followed_.Get();
    if (!manager) {
        return;
    }
    wonId_ = manager->OnLevelWon.Subscribe(BindWeak(this, &UIController::OnLevelWon));
    lostId_ = manager->OnLevelLost.Subscribe(BindWeak(this, &UIController::OnLevelLost));
    loadedId_ = manager->OnLevelLoaded.Subscribe(BindWeak(this, &UIController::OnLevelLoaded));
}

void UIController::OnLevelWon(int) {
    ShowWin();
}

void UIController::OnLevelLost(int) {
    ShowLose();
}

void UIController::OnLevelLoaded(int level, bool board) {
    if (GameObject* hint = btnHint.Get()) {
        hint->SetActive(!board);
    }
    ShowLevel(level);
    ShowProgressGp(level);
}

void UIController::LeaveLevels() {
    // A manager torn down first took its events with it.
    if (GameManager* manager = followed_.Get()) {
        manager->OnLevelWon.Unsubscribe(wonId_);
        manager->OnLevelLost.Unsubscribe(lostId_);
        manager->OnLevelLoaded.Unsubscribe(loadedId_);
    }
    followed_ = Ref<GameManager>();
}

// Flights stop with this object and their coins never land.
void UIController::OnDisable() {
    // Nothing is lost by this: the coins went into the stored balance when awarded, and the next
    // label refresh shows it in full.
    coinsInFlight_ = 0;
}

void UIController::OnDestroy() {
    LeaveLevels();
    // Another controller may have taken over Ins in its own Awake, and its pointer must survive
    // this one's end.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void UIController::PlayClick() {
    PlaySound(SoundId::kClick);
}

void UIController::LogLevelEvent(const std::string& prefix) {
    // The current level is appended to the name, so a win on level 7 is logged as WinLevel_7.
    // Callers log before any advance, while curLevel is still the level played.
    if (API::Ins && GameManager::Ins) {
        API::Ins->LogEvent(prefix + std::to_string(GameManager::Ins->curLevel));
    }
}

}  // namespace zx
