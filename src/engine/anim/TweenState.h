// The state of one tween, shared by its manager and its handles; private to the tween code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Object.h"

namespace zx {

// The fields a step reads come first, so that stepping a tween touches as few cache lines of it as it can.
struct TweenState {
    double duration = 0;
    double delay = 0;     // still to wait before the first play
    double position = 0;  // seconds into the current play
    int64_t playsDone = 0;
    int loops = 1;  // total plays, negative for ever
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool begun = false;     // the delay is over and the first value has been applied
    bool dead = false;      // finished or killed; nothing more runs and the manager drops it
    bool fromRead = false;  // a field tween has read the value it starts from
    // A field tween drives this many floats of its target in place, with no callable; 0 for one that calls
    // `apply`.
    uint8_t fieldCount = 0;
    std::shared_ptr<ObjectLife> target;  // null for a tween bound to nothing
    std::shared_ptr<ObjectLife> host;  // the scene object the target lives on, the target itself if it is one
    // Inside the target, so valid for as long as the target lives, which every step checks first.
    void* field = nullptr;
    float from[kMaxTweenFields] = {};
    float to[kMaxTweenFields] = {};
    std::function<void(float)> apply;
    std::function<void()> onEnd;  // a delayed call's own action, apart from the caller's completion action
    std::function<void()> onComplete;
    std::string id;
};

}  // namespace zx
