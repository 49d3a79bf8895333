// The frame pass that advances every enabled skeleton by the game clock.
#include "engine/anim/Skeleton.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

// How many places ahead the step asks for a player.
constexpr size_t kPrefetchAhead = 4;
// What a step reads of a player: the behaviour's fields, the two names, then the clock and the data.
constexpr size_t kHotBytes = sizeof(Behaviour) + 2 * sizeof(std::string) + 64;

}  // namespace

void SkeletonSystem::Prefetch(size_t at, size_t count) const {
    // Players lie all over the heap; a step that ends no animation reads only the player's first lines.
    if (at + kPrefetchAhead < count) {
        if (const char* player = reinterpret_cast<const char*>(skeletons_[at + kPrefetchAhead])) {
            for (size_t offset = 0; offset < kHotBytes; offset += 64) {
                __builtin_prefetch(player + offset);
            }
            __builtin_prefetch(player + kHotBytes - 1);
        }
    }
}

void SkeletonSystem::Add(SkeletonAnimation& skeleton) {
    if (skeleton.systemIndex_ == SkeletonAnimation::kNotListed) {
        skeleton.systemIndex_ = skeletons_.size();
        skeletons_.push_back(&skeleton);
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
        if (SkeletonAnimation* skeleton = skeletons_[i]) {
            skeleton->systemIndex_ = kept;
            skeletons_[kept++] = skeleton;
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
        Prefetch(i, count);
        if (SkeletonAnimation* skeleton = skeletons_[i]; skeleton && skeleton->IsActiveAndEnabled()) {
            skeleton->Advance(Time::deltaTime);
        }
    }
}

}  // namespace zx
