// The frame pass that advances every enabled skeleton by the game clock.
#include <algorithm>

#include "engine/anim/Skeleton.h"
#include "engine/scene/Time.h"

namespace zx {

void SkeletonSystem::Add(SkeletonAnimation& skeleton) {
    if (std::find(skeletons_.begin(), skeletons_.end(), &skeleton) == skeletons_.end()) {
        skeletons_.emplace_back(&skeleton);
    }
}

void SkeletonSystem::Remove(SkeletonAnimation& skeleton) {
    // Emptied rather than erased, so that a step walking the list keeps its place; the next step sweeps.
    for (auto& s : skeletons_) {
        if (s == &skeleton) {
            s = nullptr;
        }
    }
}

void SkeletonSystem::Step() {
    std::erase_if(skeletons_, [](const Ref<SkeletonAnimation>& s) { return !s; });
    // Completion callbacks may add, enable, disable or destroy skeletons while the list is walked: those
    // added wait for the next step, and those removed read as empty.
    const size_t count = skeletons_.size();
    for (size_t i = 0; i < count; ++i) {
        SkeletonAnimation* skeleton = skeletons_[i].Get();
        if (skeleton && skeleton->IsActiveAndEnabled()) {
            skeleton->Advance(Time::deltaTime);
        }
    }
}

}  // namespace zx
