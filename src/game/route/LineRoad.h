// One road drawn between two route points: three line layers over the same positions.
#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/Object.h"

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
