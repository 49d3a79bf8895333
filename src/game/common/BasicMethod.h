// Stateless helpers of the route mode: turning objects toward points, depth by height, army arithmetic.
#pragma once

#include "core/Math.h"

namespace zx {

class Transform;

class BasicMethod {
  public:
    // Turns `main` about z toward target as seen from root (world positions), plus angleBonus degrees.
    static void RotateObj(const Transform& rootObj, const Transform& targetObj, Transform& main,
                          float angleBonus);
    static void RotateObjByDirect(Vector3 direct, Transform& main, float angleBonus);
    // The z rotation, in degrees, that points from root toward target.
    static float GetAngle(const Transform& rootObj, const Transform& targetObj);
    // World z = world y / 100: a lower unit is nearer the camera and draws in front.
    static void SetZFollowY(Transform& tran);

    // Army numbers stay inside 32 bits: sums and doubling stop at the limits instead of wrapping.
    static int AddArmy(int a, int b);
    static int DoubleArmy(int a);
};

}  // namespace zx
