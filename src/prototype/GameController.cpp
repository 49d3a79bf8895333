/*
 * Moves the prototype between its screens by switching panels on and off; Screen works out the one
 * in front from which panels are active. Levels are built by the PrototypeMap on the same object:
 * NewGame, SelectLevel and ReloadLevel go through Play, which changes panels only once the map
 * accepts the level. A win is saved by EndGame, while LoseGame raises `lost` and opens its screen
 * after a wait, provided no new level or start menu has lowered the flag meanwhile.
 */
#include "prototype/GameController.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/scene/Engine.h"
#include "prototype/PrototypeMap.h"

namespace zx {
namespace {

void Show(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* object = panel.Get()) {
        object->SetActive(shown);
    }
}

bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->activeSelf();
}

}  // namespace

GameController* GameController::Ins = nullptr;

void GameController::Awake() {
    newLevel = gameObject;
    Ins = this;
}

void GameController::OnDestroy() {
    // A controller that woke later may already have taken over Ins; its pointer must survive this
    // one's end.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void GameController::Start() {
    Show(startGamePanel, true);
    SetCoint();
    Show(inGamePanel, false);
    Show(winGamePanel, false);
    Show(loseGamePanel, false);
    Show(selectLevelPanel, false);
}

PrototypeMap* GameController::Map() const {
    return newLevel ? newLevel->GetComponent<PrototypeMap>() : nullptr;
}

void GameController::SetCoint() {
    PrototypeMap* map = Map();
    if (Text* label = cointText.Get(); label && map) {
        label->text = std::to_string(map->coint);
    }
}

// Builds the level and shows the in-game screen; a refused level leaves the screens as they are.
bool GameController::Play(int32_t level) {
    PrototypeMap* map = Map();
    if (!map || !map->CreateNewLevel(level)) {
        return false;
    }
    // A lose screen still waiting in ShowLoseLater finds the flag lowered and does not open over
    // the new level.
    lost = false;
    if (Text* label = levelText.Get()) {
        label->text = "Level " + std::to_string(level);
    }
    Show(inGamePanel, true);
    Show(winGamePanel, false);
    Show(loseGamePanel, false);
    return true;
}

void GameController::NewGame() {
    SetCoint();
    PrototypeMap* map = Map();
    if (map && Play(map->curLevel)) {
        Show(startGamePanel, false);
        Show(selectLevelPanel, false);
    }
}

void GameController::SelectLevel(int32_t level) {
    selectedLevel = level;
    SetCoint();
    if (Play(level)) {
        Show(selectLevelPanel, false);
    }
}

void GameController::ShowSelectLevel() {
    Show(selectLevelPanel, true);
    PrototypeMap* map = Map();
    int32_t reached = map ? map->saveLevelData : 1;
    for (size_t i = 0; i < static_cast<size_t>(MAXLEVEL); ++i) {
        if (i >= buttonLevelArr.size()) {
            Log::Info("Out Level");
            break;
        }
        // Button i stands for level i + 1: with level 3 reached, buttons 0 to 2 show and the
        // others hide.
        Show(buttonLevelArr[i], static_cast<int32_t>(i) < reached);
    }
    Show(startGamePanel, false);
}

void GameController::ShowStartMenu() {
    lost = false;
    ClearPlacedObjects();
    Show(inGamePanel, false);
    Show(winGamePanel, false);
    Show(loseGamePanel, false);
    Show(selectLevelPanel, false);
    Show(startGamePanel, true);
    SetCoint();
}

void GameController::ReloadLevel() {
    PrototypeMap* map = Map();
    // playedLevel is 0 after a refused level, which leaves nothing to play again.
    if (map && map->playedLevel > 0) {
        Play(map->playedLevel);
    }
}

void GameController::ClearPlacedObjects() {
    for (const Ref<GameObject>& object : destroyObj) {
        if (object) {
            Destroy(object.Get());
        }
    }
}

void GameController::EndGame() {
    if (PrototypeMap* map = Map()) {
        // Winning level 4 makes 5 current; winning level 12 stays at 12. Must be set before
        // SaveData, which reads curLevel.
        map->curLevel = std::min(map->playedLevel + 1, MAXLEVEL);
        map->SaveData();
    }
    endGame = true;
}

void GameController::ShowWinMenu() {
    PrototypeMap* map = Map();
    Show(nextLevelButton, !map || map->playedLevel < MAXLEVEL);
    Show(winGamePanel, true);
}

void GameController::ShowDefeatMenu() {
    Show(loseGamePanel, true);
}

void GameController::LoseGame() {
    lost = true;
    StartCoroutine(ShowLoseLater());
}

Co GameController::ShowLoseLater() {
    co_await Wait(kLoseScreenSeconds);
    if (lost) {
        ShowDefeatMenu();
    }
}

bool GameController::MapInFront() const {
    return Screen() == "game";
}

std::string GameController::Screen() const {
    // Win and lose are tested before the in-game panel because they open without hiding it;
    // MapInFront turns false as soon as either shows.
    if (Shown(winGamePanel)) {
        return "win";
    }
    if (Shown(loseGamePanel)) {
        return "lose";
    }
    if (Shown(selectLevelPanel)) {
        return "select";
    }
    if (Shown(startGamePanel)) {
        return "start";
    }
    return Shown(inGamePanel) ? "game" : "none";
}

}  // namespace zx
