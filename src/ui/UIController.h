// The screens of the game and every button on them: main menu, gameplay, win, lose, level select, settings.
#pragma once

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace zx {

class UIController : public Behaviour {
  public:
    static UIController* Ins;

    Ref<GameObject> btnHint;

    void Awake() override;
    void OnDestroy() override;

    void ShowWin();
    void ShowLose();
    void ShowLevel();
    void ShowProgressGp();
};

}  // namespace zx
