// The prototype's screens: start, level select, in-game, win and lose, and the moves between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/UI.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace zx {

class PrototypeMap;

class GameController : public Behaviour {
  public:
    static constexpr int32_t MAXLEVEL = 12;
    static constexpr double kLoseScreenSeconds = 1.5;

    static GameController* Ins;

    Ref<GameObject> newLevel;  // carries this controller and the PrototypeMap
    bool endGame = false;      // the current map is won
    int32_t selectedLevel = 0;
    Ref<GameObject> startGamePanel;
    Ref<GameObject> winGamePanel;
    Ref<GameObject> loseGamePanel;
    Ref<GameObject> selectLevelPanel;
    std::vector<Ref<GameObject>> buttonLevelArr;  // button i plays level i + 1
    Ref<GameObject> inGamePanel;
    std::vector<Ref<GameObject>> destroyObj;
    Ref<Text> cointText;
    // The in-game level label and the win screen's button to the next level (hidden after the last).
    Ref<Text> levelText;
    Ref<GameObject> nextLevelButton;
    bool lost = false;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Button handlers.
    void NewGame();
    void SelectLevel(int32_t level);
    void ShowSelectLevel();
    void ShowStartMenu();
    void ReloadLevel();

    void EndGame();
    void ShowWinMenu();
    void ShowDefeatMenu();
    // The unit was beaten: the lose screen follows.
    void LoseGame();

    // The in-game screen is the one shown, so a tap is meant for the map.
    bool MapInFront() const;
    // The screen in front: "start", "select", "game", "win" or "lose".
    std::string Screen() const;

  private:
    PrototypeMap* Map() const;
    void SetCoint();
    bool Play(int32_t level);
    void ClearPlacedObjects();
    Co ShowLoseLater();
};

}  // namespace zx
