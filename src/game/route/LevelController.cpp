/*
 * Runs one route level from set-up to its end. Awake hands the hub Begin and Abandon, Begin stores
 * the level number, and Start then sets up music, points, hints and the tutorial. The result
 * leaves Playing only once, through CallWin, CallLose or Abandon; the first two also raise the
 * hub's event with the stored number.
 */
#include "game/route/LevelController.h"

#include "core/Log.h"
#include "engine/canvas/TextMesh.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "game/route/RoutePoint.h"

namespace zx {

LevelController* LevelController::Ins = nullptr;

void LevelController::Awake() {
    Ins = this;
    if (GameManager::Ins) {
        GameManager::Ins->RegisterPlayedLevel(
            {"route", BindWeak(this, &LevelController::Begin), BindWeak(this, &LevelController::Abandon)});
    }
}

void LevelController::Begin(int level) {
    level_ = level;
}

void LevelController::Start() {
    StartLevel();
}

void LevelController::OnDestroy() {
    // The next level's Awake may already have put itself in Ins; clearing it unconditionally would
    // drop that live level.
    if (Ins == this) {
        Ins = nullptr;
    }
}

int LevelController::CurrentLevelNumber() {
    return Ins ? Ins->level_ : 0;
}

void LevelController::StartLevel() {
    if (SoundController::Ins) {
        SoundController::Ins->PlayMusic(MusicId::kLevel, 1, true);
    }
    for (const Ref<RoutePoint>& point : lstPointAll) {
        if (point) {
            point->SetPointStart();
        }
    }
    for (const Ref<GameObject>& hint : lstHint) {
        if (hint) {
            hint->SetActive(false);
        }
    }
    // Relies on Begin having run: until then level_ is 0 and the first tutorial step would stay
    // hidden.
    if (CurrentLevelNumber() == 1) {
        ShowTutorial(0, true);
    }
}

void LevelController::ShowTutorial(size_t step, bool shown) {
    if (step >= lstTut.size() || !lstTut[step]) {
        Log::Error("route level has no tutorial step " + std::to_string(step));
        return;
    }
    lstTut[step]->SetActive(shown);
}

void LevelController::Hint() {
    for (const Ref<GameObject>& hint : lstHint) {
        if (hint) {
            hint->SetActive(true);
        }
    }
}

// Passed points and those of kind None are skipped, not switched off, so they keep the touch state
// they had.
void LevelController::TurnOnColliderPoint() {
    for (const Ref<RoutePoint>& point : lstPointAll) {
        if (point && !point->userPassed && point->type != TypePoint::None) {
            point->SetTouchArea(true);
        }
    }
}

void LevelController::TurnOffColliderPoint() {
    for (const Ref<RoutePoint>& point : lstPointAll) {
        if (point) {
            point->SetTouchArea(false);
        }
    }
}

// Two passes, so no list is emptied once the first point has started building; one shared loop
// could wipe lines already added to a later point.
void LevelController::LoadLineConnectAll() {
    for (const Ref<RoutePoint>& point : lstPointAll) {
        if (point) {
            point->lstLineConnect.clear();
        }
    }
    for (const Ref<RoutePoint>& point : lstPointAll) {
        if (point) {
            point->LoadLineConnect();
        }
    }
}

void LevelController::LoadHint() {
    for (size_t i = 0; i < lstHint.size(); ++i) {
        GameObject* marker = lstHint[i].Get();
        if (!marker || marker->ChildCount() == 0) {
            continue;
        }
        if (auto* label = marker->Child(0)->GetComponentInChildren<TextMesh>(true)) {
            // Numbers follow the list index: slot 0 reads "1", and a missing marker leaves a gap
            // instead of shifting the rest.
            label->text = std::to_string(i + 1);
        }
    }
}

// A won or lost result is kept, but touch goes off in every case.
void LevelController::Abandon() {
    if (result == Result::Playing) {
        result = Result::Left;
    }
    TurnOffColliderPoint();
}

void LevelController::CallWin() {
    if (result != Result::Playing) {
        return;
    }
    // Set before the event is raised, so a listener that calls CallWin or CallLose again returns
    // at the check above.
    result = Result::Won;
    Log::Info("route level won");
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelWon.Raise(level_);
    }
}

void LevelController::CallLose() {
    if (result != Result::Playing) {
        return;
    }
    result = Result::Lost;
    Log::Info("route level lost");
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelLost.Raise(level_);
    }
}

}  // namespace zx
