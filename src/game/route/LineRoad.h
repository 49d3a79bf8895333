// One road drawn between two route points: three line layers over the same positions.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class LineRoad : public Behaviour {
  public:
    std::vector<Vector3> lstPos;  // world space, in order
    Ref<LineRenderer> lineGrass;
    Ref<LineRenderer> lineRoad;
    Ref<LineRenderer> lineRoad1;
    Ref<GameObject> pos1;  // end markers, read only by LoadLineByPos
    Ref<GameObject> pos2;

    void LoadLine();
    void LoadLineByPos();
};

}  // namespace zx
