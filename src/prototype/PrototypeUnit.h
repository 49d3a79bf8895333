// The player's unit: a tap on a ready road walks it to the far end; what it meets there fights or joins it.
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace zx {

class DrawLineRender;
class GameController;
class PrototypeMap;

class PrototypeUnit : public Behaviour {
  public:
    static constexpr float kSpeedFactor = 0.25f;
    static constexpr float kArrival = 0.075f;
    static constexpr double kResolveSeconds = 2;
    static constexpr double kWinScreenSeconds = 3;
    static constexpr int32_t kTrapLoss = 10;

    int saveBattleField = 0;  // node row + 1 of the node last entered; 0 before any
    int32_t currSoldier = 0;
    Ref<TextMesh> textArea;
    Ref<GameObject> forController;  // carries the PrototypeMap and the GameController
    int moveSpeed = 3;
    Ref<DrawLineRender> checkOBJ;
    bool isStay = false;
    bool nextClick = true;
    int indexPos = -1;
    Ref<DrawLineRender> tempLine;
    bool allowSpawmArrow = true;
    bool allowDestroyArrow = false;

    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CheckMovePlayer(Vector2 origin);
    DrawLineRender* RaycastFromPlayer(Vector2 origin);
    int StartPos(Vector2 playerPos);
    void MovePlayer(int index);
    Co Delay(int32_t TG, Ref<GameObject> obj, int typeObj);
    Co DelayItem(int32_t point, Ref<GameObject> trap);

    // A fight or an item still waits to resolve; taps wait for it.
    bool Resolving() const { return pendingContacts_ > 0; }
    bool MapWon() const;
    // Taps reach the unit only while its map is the screen in front.
    bool MapShown() const;

  private:
    PrototypeMap* Map() const;
    GameController* Controller() const;
    void Lose();

    int pendingContacts_ = 0;
};

}  // namespace zx
