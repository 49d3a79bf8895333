// The frame pass that advances every enabled skeleton by the game clock.
#include "engine/anim/Skeleton.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

// How many places ahead the step asks for the next player.
constexpr size_t kPrefetchAhead = 4;

}  // namespace

void SkeletonSystem::Add(SkeletonAnimation& skeleton) {
    if (skeleton.systemIndex_ == SkeletonAnimation::kNotListed) {
        skeleton.systemIndex_ = skeletons_.size();
        skeletons_.emplace_back(&skeleton);
    }
}

void SkeletonSystem::Remove(SkeletonAnimation& skeleton) {
    // Emptied rather than erased, so that a step walking the list keeps its place; the next step sweeps.
    if (skeleton.systemIndex_ != SkeletonAnimation::kNotListed) {
        skeletons_[skeleton.systemIndex_] = nullptr;
        skeleton.systemIndex_ = SkeletonAnimation::kNotListed;
        holes_ = true;
    }
}

void SkeletonSystem::Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < skeletons_.size(); ++i) {
        if (SkeletonAnimation* skeleton = skeletons_[i].Get()) {
            skeleton->systemIndex_ = kept;
            if (kept != i) {
                skeletons_[kept] = std::move(skeletons_[i]);
            }
            ++kept;
        }
    }
    skeletons_.resize(kept);
    holes_ = false;
}

void SkeletonSystem::Step() {
    if (holes_) {
        Sweep();
    }
    // Completion callbacks may add, enable, disable or destroy skeletons while the list is walked: those
    // added wait for the next step, and those removed read as empty.
    const size_t count = skeletons_.size();
    for (size_t i = 0; i < count; ++i) {
        // Players lie all over the heap: asking for one a few places ahead hides most of the wait for it.
        if (i + kPrefetchAhead < count) {
            __builtin_prefetch(skeletons_[i + kPrefetchAhead].Get());
        }
        SkeletonAnimation* skeleton = skeletons_[i].Get();
        if (!skeleton) {
            holes_ = true;  // gone without being removed
        } else if (skeleton->IsActiveAndEnabled()) {
            skeleton->Advance(Time::deltaTime);
        }
    }
}

}  // namespace zx
