// Tweens: a value of a target (position, scale, colour, fill, camera size) changed over time with easing.
// A tween whose target is destroyed stops without calling anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/anim/Easing.h"
#include "engine/scene/Object.h"

namespace zx {

class Camera;
class Graphic;
class Image;
class Transform;
class SpriteRenderer;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// The most floats one field tween drives (a colour's four).
constexpr int kMaxTweenFields = 4;

struct TweenState;

// A weak handle to a running tween; every call on a finished or killed tween does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    // loops: total plays, -1 for ever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(double seconds);
    // Runs on real time instead of game time.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    TweenHandle& OnComplete(std::function<void()> action);
    TweenHandle& SetId(std::string id);

    bool IsActive() const;
    // complete = true jumps to the end and runs the completion action.
    void Kill(bool complete = false);

  private:
    friend TweenHandle DelayedCall(const Object* target, double delay, std::function<void()> action);

    std::weak_ptr<TweenState> state_;
};

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();

    // A tween of any value: `apply` receives the eased progress 0..1 (beyond it for overshooting eases;
    // an incremental loop adds the number of plays done, so play 3 runs 2..3).
    // `target` is the object whose destruction stops it and by which it can be killed; a behaviour's
    // tween also stops with its scene object and is killed with it. It starts on the next Step.
    TweenHandle Add(const Object* target, double duration, std::function<void(float)> apply);
    // A tween of `count` floats at `field`, inside `target` (whose life bounds it as above), from their
    // values on its first frame to `to`: the same as an Add that mixes each float, without a callable.
    TweenHandle AddFields(const Object* target, double duration, void* field, int count, const float* to);

    // Kills every tween of a target (of a scene object: also those of its behaviours); complete = true
    // finishes each first. Safe from inside any tween's callback.
    int Kill(const Object* target, bool complete = false);
    int KillById(const std::string& id);
    void KillAll();
    int CountFor(const Object* target) const;
    size_t Count() const;

    void Step();

  private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> added_;
    // While a step walks tweens_ nothing may leave it, so that the step need hold no reference of its own.
    bool stepping_ = false;
};

// The tweens the game uses. Each starts from the value on its first frame (after its delay), so a
// delayed tween continues from wherever earlier tweens left the value.
TweenHandle DOMove(Transform& transform, Vector3 to, double duration);
TweenHandle DOMoveX(Transform& transform, float to, double duration);
TweenHandle DOMoveY(Transform& transform, float to, double duration);
TweenHandle DOLocalMove(Transform& transform, Vector3 to, double duration);
TweenHandle DOLocalMoveX(Transform& transform, float to, double duration);
TweenHandle DOLocalMoveY(Transform& transform, float to, double duration);
TweenHandle DOLocalMoveZ(Transform& transform, float to, double duration);
TweenHandle DOScale(Transform& transform, Vector3 to, double duration);
TweenHandle DOScale(Transform& transform, float to, double duration);
TweenHandle DOColor(Graphic& graphic, Color to, double duration);
TweenHandle DOFade(Graphic& graphic, float alpha, double duration);
TweenHandle DOColor(SpriteRenderer& sprite, Color to, double duration);
TweenHandle DOFade(SpriteRenderer& sprite, float alpha, double duration);
TweenHandle DOFillAmount(Image& image, float to, double duration);
TweenHandle DOOrthoSize(Camera& camera, float to, double duration);
TweenHandle DOCameraMove(Camera& camera, Vector3 to, double duration);
// A float from `from` to `to`, handed to `setter` each frame; bound to `target`'s life.
TweenHandle DOValue(const Object* target, float from, float to, double duration,
                    std::function<void(float)> setter);
// Calls `action` after `delay` game seconds unless `target` is gone by then.
TweenHandle DelayedCall(const Object* target, double delay, std::function<void()> action);
// Kills the tweens whose target is this object or one of its behaviours or transform.
int DOKill(const Object* target, bool complete = false);

}  // namespace zx
