// The frame pass that advances every enabled skeleton by the game clock.
#include "engine/anim/Skeleton.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

// How many places ahead the step asks for what it reads next of a player; each stage follows a pointer read
// by the stage before, which has arrived by then.
constexpr size_t kPrefetchAhead = 4;

}  // namespace

void SkeletonSystem::Prefetch(size_t at, size_t count) const {
    // Players, their track lists and their entries lie all over the heap.
    if (at + 3 * kPrefetchAhead < count) {
        if (const char* player = reinterpret_cast<const char*>(skeletons_[at + 3 * kPrefetchAhead])) {
            __builtin_prefetch(player);
            __builtin_prefetch(player + 64);
            __builtin_prefetch(player + 128);
        }
    }
    if (at + 2 * kPrefetchAhead < count) {
        if (const SkeletonAnimation* player = skeletons_[at + 2 * kPrefetchAhead]) {
            __builtin_prefetch(player->tracks_.data());
        }
    }
    if (at + kPrefetchAhead < count) {
        const SkeletonAnimation* player = skeletons_[at + kPrefetchAhead];
        if (player && !player->tracks_.empty()) {
            __builtin_prefetch(player->tracks_.front().entry.get());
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
