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
    std::erase_if(skeletons_, [&skeleton](const Ref<SkeletonAnimation>& s) { return !s || s == &skeleton; });
}

void SkeletonSystem::Step() {
    std::erase_if(skeletons_, [](const Ref<SkeletonAnimation>& s) { return !s; });
    // A copy, as completion callbacks may enable, disable or destroy skeletons while the list is walked.
    std::vector<Ref<SkeletonAnimation>> playing = skeletons_;
    for (const auto& skeleton : playing) {
        if (skeleton && skeleton->IsActiveAndEnabled()) {
            skeleton->Advance(Time::deltaTime);
        }
    }
}

}  // namespace zx
