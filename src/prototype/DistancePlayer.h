// The collider a road makes for itself: marks the road ready while the unit touches it and shows its arrow.
#pragma once

#include "core/Math.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class DrawLineRender;

class DistancePlayer : public Behaviour {
  public:
    // How far from point 0 the unit must be to count as standing at point 1.
    static constexpr float kAtEnd = 1.0f;

    Ref<DrawLineRender> parent;
    Ref<LineRenderer> lineParent;

    void OnEnable() override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    int CheckIndexOfLineRender(Vector2 unit) const;
    void DirectArrow(Vector2 unit);
};

}  // namespace zx
