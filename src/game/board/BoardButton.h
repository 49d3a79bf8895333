// One board button: its look, the press / enter / release rules that build the chosen path, and the flying
// army effect it launches when it joins the path.
#pragma once

#include <functional>
#include <string>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/board/TypeBtn.h"

namespace zx {

class BoardButtonGroup;
class Image;
class Text;

class BoardButton : public Behaviour {
  public:
    // Largest gap, in the board's units, between two buttons of one row or column that still touch.
    static constexpr float kNeighbourGap = 100;
    // Coordinates closer than this count as the same row or column.
    static constexpr float kSameLine = 0.1f;

    Ref<Image> imgBtn;
    bool isStart = false;
    int numArmy = 0;
    Ref<Text> txtArmy;
    Ref<GameObject> userObj;
    Ref<Image> decorObj;
    std::string spriteStart;
    std::string spriteNone;
    std::string spriteTouch;
    bool isChoose = false;  // on the chosen path
    TypeBtn type = TypeBtn::User;

    void Start() override { LoadInfoBtn(); }
    void LoadInfoBtn();

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { PointerDown(); }
    void OnPointerEnter(const PointerEvent&) override { PointerEnter(); }
    void OnPointerUp(const PointerEvent&) override { PointerUp(); }

    void PointerDown();
    void PointerEnter();
    void PointerUp();

    // Flies `mover` on a circular arc from start to end (world points) in `duration` seconds, then destroys
    // it and runs `callback`.
    Co FollowArcEff(Ref<GameObject> mover, Vector2 start, Vector2 end, float radius, float duration,
                    std::function<void()> callback);

    // Two local positions touch when they share a row or column and lie at most kNeighbourGap apart.
    static bool AreNeighbours(Vector3 a, Vector3 b);

  private:
    // The picture the button rests on when it is off the path.
    const std::string& RestingSprite() const { return isStart ? spriteStart : spriteNone; }
    void SetBackground(const std::string& sprite);
    void Join();
    void LaunchArmyEffect();
    void RefuseStart(BoardButtonGroup& group);
};

}  // namespace zx
