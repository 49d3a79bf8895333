// A road line of the prototype map: makes its own collider and shows the arrow that offers the road.
#pragma once

#include <string>

#include "core/Math.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace zx {

class PrototypeUnit;

class DrawLineRender : public Behaviour {
  public:
    static constexpr float kColliderWidth = 0.45f;

    bool isReady = false;
    PrefabRef arrowUp;
    PrefabRef arrowDown;
    Ref<GameObject> controlArrow;
    Ref<LineRenderer> lineRenderer;
    int maxArrow = 1;
    Vector2 startPos;
    Vector2 endPos;
    // The unit whose move state decides whether arrows may show.
    Ref<PrototypeUnit> player;
    // The road's surface picture, laid along the collider; empty draws the line alone.
    std::string surfaceSprite;
    float surfaceWidth = 0.34f;

    void Start() override;
    void DestroyArrow();
    Ref<GameObject> ColliderObject() const { return collider_; }

    // The collider's turn in degrees, in (-90, 90]: a vertical road turns by 90, a zero-length one by 0.
    static float Angle(Vector2 start, Vector2 end);

  private:
    Ref<GameObject> collider_;
};

}  // namespace zx
