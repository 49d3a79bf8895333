/*
 * Turns directions into z rotations in degrees, ties a unit's depth to its height and adds army
 * numbers without wrapping.
 */
#include "game/common/BasicMethod.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Transform.h"
#include "game/common/Saturating.h"

namespace zx {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace

void BasicMethod::RotateObj(const Transform& rootObj, const Transform& targetObj, Transform& main,
                            float angleBonus) {
    main.SetRotationZ(GetAngle(rootObj, targetObj) + angleBonus);
}

void BasicMethod::RotateObjByDirect(Vector3 direct, Transform& main, float angleBonus) {
    main.SetRotationZ(std::atan2(direct.y, direct.x) * kRadToDeg + angleBonus);
}

// atan2 covers the full circle: a target straight above gives 90, one straight to the left 180,
// and one at the same spot 0.
float BasicMethod::GetAngle(const Transform& rootObj, const Transform& targetObj) {
    Vector3 root = rootObj.Position();
    Vector3 target = targetObj.Position();
    return std::atan2(target.y - root.y, target.x - root.x) * kRadToDeg;
}

void BasicMethod::SetZFollowY(Transform& tran) {
    Vector3 world = tran.Position();
    // A unit at y = -3 gets z = -0.03, one at y = 2 gets 0.02.
    float z = world.y / 100.0f;
    // A unit standing still is already there; writing it back through the parents would only add rounding.
    if (world.z == z) {
        return;
    }
    world.z = z;
    tran.SetPosition(world);
}

int BasicMethod::AddArmy(int a, int b) {
    return SaturatingAdd(a, b);
}

// Doubling 2,000,000,000 gives 2,147,483,647.
int BasicMethod::DoubleArmy(int a) {
    return SaturatingAdd(a, a);
}

}  // namespace zx
