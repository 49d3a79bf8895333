// The root of a route level: its points, arrow template, hints and tutorial; sets the level up when it
// starts.
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace zx {

class Character;
class RoutePoint;

class LevelController : public Behaviour {
  public:
    static LevelController* Ins;

    PrefabRef prefabArrow;
    std::vector<Ref<RoutePoint>> lstPointAll;
    Ref<Character> user;
    std::vector<Ref<GameObject>> lstHint;  // each one's first child holds its number label
    std::vector<Ref<GameObject>> lstTut;   // tutorial steps; level 1 uses 0 and 1

    // How the level ended, as handed to the screens; for the state dump and tests.
    enum class Result { Playing, Won, Lost, Left };
    Result result = Result::Playing;

    void Awake() override;
    // The number of the level this content plays, handed over by the level hub before the first frame.
    void Begin(int level);
    void Start() override;
    void OnDestroy() override;

    void StartLevel();
    void Hint();
    void TurnOnColliderPoint();
    void TurnOffColliderPoint();
    void LoadLineConnectAll();
    void LoadHint();

    void ShowTutorial(size_t step, bool shown);
    // The only ways a route level ends.
    void CallWin();
    void CallLose();
    // The player went back to the main menu with the level still on screen: it can no longer end.
    void Abandon();
    // The number of the route level now being played, 0 when none is.
    static int CurrentLevelNumber();

  private:
    int level_ = 0;
};

}  // namespace zx
