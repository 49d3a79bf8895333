// Whether two skeletons hold the same data, field by field: for checks that two readers agree.
#pragma once

#include <cstring>

#include "engine/anim/Skeleton.h"

namespace zx::test {

// Floats compared bit for bit, so a zero's sign or a rounding one ulp away counts as a difference.
inline bool SameBits(float a, float b) {
    // Under == a NaN would differ even from itself; byte by byte, two NaNs with the same bits
    // match.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SamePose(const BonePose& a, const BonePose& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.rotation, b.rotation) &&
           SameBits(a.scaleX, b.scaleX) && SameBits(a.scaleY, b.scaleY);
}

inline bool SameColor(const Color& a, const Color& b) {
    return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}

// Compares key times here and leaves the rest of each key to sameKey. Keys pair up by index, so
// the same keys in another order count as different, and two empty lists are the same.
template <class Key, class SameKey>
bool SameKeys(const std::vector<Key>& a, const std::vector<Key>& b, SameKey sameKey) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i].time, b[i].time) || !sameKey(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

inline bool SameAnimation(const AnimationData& a, const AnimationData& b) {
    // The sizes must match before the loops below, since each loop tests only a's iterator for its
    // end; with fewer entries in b, the other iterator would run past its end.
    if (a.name != b.name || !SameBits(a.duration, b.duration) || a.boneKeys.size() != b.boneKeys.size() ||
        a.slotKeys.size() != b.slotKeys.size()) {
        return false;
    }
    auto sameBoneKey = [](const BoneKey& x, const BoneKey& y) {
        return SamePose(x.pose, y.pose) && x.curve == y.curve;
    };
    // The pair lets one loop header declare both iterators, and x and y name its two members, so
    // the increments advance both. Entries meet in iteration order, and their map keys must then
    // be equal.
    for (auto [x, y] = std::pair(a.boneKeys.begin(), b.boneKeys.begin()); x != a.boneKeys.end(); ++x, ++y) {
        if (x->first != y->first || !SameKeys(x->second, y->second, sameBoneKey)) {
            return false;
        }
    }
    auto sameColorKey = [](const ColorKey& x, const ColorKey& y) {
        return SameColor(x.color, y.color) && x.curve == y.curve;
    };
    // Sprite keys are compared by time and sprite alone, with no curve as bone and colour keys
    // have.
    auto sameSpriteKey = [](const SpriteKey& x, const SpriteKey& y) { return x.sprite == y.sprite; };
    for (auto [x, y] = std::pair(a.slotKeys.begin(), b.slotKeys.begin()); x != a.slotKeys.end(); ++x, ++y) {
        if (x->first != y->first || !SameKeys(x->second.color, y->second.color, sameColorKey) ||
            !SameKeys(x->second.sprite, y->second.sprite, sameSpriteKey)) {
            return false;
        }
    }
    return true;
}

// Bones and slots are compared by index, so a reordered list is a different skeleton even with the
// same members. The cheap name and size tests come first and also keep b's indexes in range.
inline bool SameSkeleton(const SkeletonData& a, const SkeletonData& b) {
    if (a.name != b.name || a.bones.size() != b.bones.size() || a.slots.size() != b.slots.size() ||
        a.animations.size() != b.animations.size()) {
        return false;
    }
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const BoneData& x = a.bones[i];
        const BoneData& y = b.bones[i];
        if (x.name != y.name || x.parent != y.parent || !SamePose(x.setup, y.setup) ||
            !SameBits(x.length, y.length)) {
            return false;
        }
    }
    for (size_t i = 0; i < a.slots.size(); ++i) {
        const SlotData& x = a.slots[i];
        const SlotData& y = b.slots[i];
        if (x.name != y.name || x.bone != y.bone || x.sprite != y.sprite || !SameBits(x.size.x, y.size.x) ||
            !SameBits(x.size.y, y.size.y) || !SameBits(x.offset.x, y.offset.x) ||
            !SameBits(x.offset.y, y.offset.y) || !SameColor(x.color, y.color)) {
            return false;
        }
    }
    for (auto [x, y] = std::pair(a.animations.begin(), b.animations.begin()); x != a.animations.end();
         ++x, ++y) {
        if (x->first != y->first || !SameAnimation(x->second, y->second)) {
            return false;
        }
    }
    return true;
}

}  // namespace zx::test
