// The button group of one board: the chosen path, the army it has collected, the tutorial hand of the first
// board level, and the commit that starts the fight.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace zx {

class BoardButton;
class BoardView;
class Image;

class BoardButtonGroup : public Behaviour {
  public:
    // The group of the newest board; buttons and the fight reach the group only through it.
    static BoardButtonGroup* Ins;
    // The board level whose board teaches the drag with a moving hand.
    static constexpr int kTutorialLevel = 21;

    int level = 0;                                   // the board level this board belongs to
    std::vector<Ref<BoardButton>> buttons;           // every button, in the board's order
    std::vector<Ref<BoardButton>> lstBtnCharChoose;  // the chosen path, start button first
    bool isChecking = false;                         // a press on a start button is in progress
    int armyBoss = 0;
    int armyUser = 0;
    int totalCanTake = 0;  // the army of all army buttons together
    bool isComplete = false;
    Ref<Image> tutMode3;  // the tutorial hand, under the same parent as the buttons
    std::string decor1;
    std::string decor2;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayTut();
    void UpdateArmy(int num);
    Co UpdateArmyRoutine(int old, int num);
    // Ends the counting of the last change: the hero's label shows the army as it is.
    void ShowArmyNow();
    void CheckCompleteGame();

    bool OnPath(const BoardButton& button) const;
    // Where a button stands in buttons, -1 when it is not there.
    int IndexOf(const BoardButton& button) const;

  private:
    void StopTutorial();
    void MarkBoss(BoardView& view) const;

    RoutineId armyRoutine_ = 0;
};

}  // namespace zx
