// The tween manager, tween handles and the value tweens of positions, scales, colours, fills and the camera.
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "engine/anim/TweenState.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

// Frame times summed in floating point land a hair short of a whole duration; without this slack a
// 0.5 s tween at 60 frames a second would end one frame late.
constexpr double kSlack = 1e-7;
// How many places ahead the step asks for the next tween's state.
constexpr size_t kPrefetchAhead = 4;

bool InDestroyedTree(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent()) {
        if (at->IsDestroying()) {
            return true;
        }
    }
    return false;
}

// Gone targets and objects already marked for destroy get no more frames: the destroy is only deferred.
bool Alive(const TweenState& state) {
    if (state.target && !state.target->object) {
        return false;
    }
    if (state.host) {
        const auto* host = static_cast<const GameObject*>(state.host->object);
        // Only a destroy waiting for the end of the frame marks a tree, so most frames need no walk up.
        if (!host || (Engine::DestroysPending() && InDestroyedTree(*host))) {
            return false;
        }
    }
    return true;
}

bool Live(const TweenState& state) {
    return !state.dead && Alive(state);
}

std::shared_ptr<ObjectLife> HostOf(const Object& target) {
    if (dynamic_cast<const GameObject*>(&target)) {
        return target.Life();
    }
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&target)) {
        return behaviour->gameObject ? behaviour->gameObject->Life() : nullptr;
    }
    return nullptr;
}

// Tweens of a scene object also count as tweens of its behaviours' and transform's owner.
bool Matches(const TweenState& state, const ObjectLife* life) {
    return life && (state.target.get() == life || state.host.get() == life);
}

// Eased progress within play `play`: yoyo plays run backwards every other time, incremental ones
// continue from where the previous play ended.
float ProgressAt(const TweenState& state, int64_t play, double t) {
    switch (state.loopType) {
        case LoopType::Restart:
            return Evaluate(state.ease, static_cast<float>(t));
        case LoopType::Yoyo:
            return Evaluate(state.ease, static_cast<float>(play % 2 == 1 ? 1 - t : t));
        case LoopType::Incremental:
            return static_cast<float>(play) + Evaluate(state.ease, static_cast<float>(t));
    }
    return static_cast<float>(t);
}

float Mix(float a, float b, float p) {
    return (1 - p) * a + p * b;
}

void ApplyFields(TweenState& state, float progress) {
    auto* bytes = static_cast<unsigned char*>(state.field);
    if (!state.fromRead) {
        state.fromRead = true;
        for (int i = 0; i < state.fieldCount; ++i) {
            std::memcpy(&state.from[i], bytes + i * sizeof(float), sizeof(float));
        }
    }
    for (int i = 0; i < state.fieldCount; ++i) {
        float mixed = Mix(state.from[i], state.to[i], progress);
        std::memcpy(bytes + i * sizeof(float), &mixed, sizeof(float));
    }
}

void Apply(TweenState& state, float progress) {
    state.begun = true;
    if (state.fieldCount > 0) {
        ApplyFields(state, progress);
    } else if (state.apply) {
        state.apply(progress);
    }
}

// Lands on the end of the last play (the current one when looping for ever) and runs the completion.
void Finish(TweenState& state) {
    state.dead = true;
    const int64_t last = state.loops < 0 ? state.playsDone : std::max(state.loops, 1) - 1;
    Apply(state, ProgressAt(state, last, 1));
    if (!Alive(state)) {
        return;
    }
    // Moved out first: the action may start new tweens, kill this one or drop the last handle to it.
    if (auto end = std::move(state.onEnd)) {
        end();
    }
    if (auto complete = std::move(state.onComplete)) {
        complete();
    }
}

void Complete(TweenState& state) {
    if (state.dead) {
        return;
    }
    if (!Alive(state)) {
        state.dead = true;
        return;
    }
    Finish(state);
}

void Advance(TweenState& state) {
    double dt = std::max(0.0, state.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
    if (!state.begun && state.delay > 0) {
        if (dt + kSlack < state.delay) {
            state.delay -= dt;
            return;
        }
        dt = std::max(0.0, dt - state.delay);
        state.delay = 0;
    }
    state.position += dt;
    if (state.duration > 0 && state.position + kSlack < state.duration) {
        Apply(state, ProgressAt(state, state.playsDone, state.position / state.duration));
        return;
    }
    const bool forever = state.loops < 0;
    const int64_t remaining = forever ? 0 : std::max(state.loops, 1) - state.playsDone;
    int64_t ended = 0;
    if (state.duration <= 0) {
        // An empty play still takes a frame when looping for ever, so such a tween cannot stall the loop.
        ended = forever ? 1 : remaining;
    } else {
        const double whole = std::floor((state.position + kSlack) / state.duration);
        ended = forever ? static_cast<int64_t>(std::min(whole, 1e15))
                        : static_cast<int64_t>(std::min<double>(whole, remaining));
    }
    if (!forever && ended >= remaining) {
        Finish(state);
        return;
    }
    state.playsDone += ended;
    if (state.duration <= 0) {
        state.position = 0;
        Apply(state, ProgressAt(state, state.playsDone - 1, 1));
        return;
    }
    state.position = std::max(0.0, state.position - static_cast<double>(ended) * state.duration);
    Apply(state, ProgressAt(state, state.playsDone, state.position / state.duration));
}

// Every live tween matching `keep`, in start order, taken before any of them runs a callback.
template <class Pred>
std::vector<std::shared_ptr<TweenState>> Select(const std::vector<std::shared_ptr<TweenState>>& running,
                                                const std::vector<std::shared_ptr<TweenState>>& added,
                                                Pred keep) {
    std::vector<std::shared_ptr<TweenState>> found;
    for (const auto* list : {&running, &added}) {
        for (const auto& state : *list) {
            if (!state->dead && keep(*state)) {
                found.push_back(state);
            }
        }
    }
    return found;
}

int KillAllOf(std::vector<std::shared_ptr<TweenState>> found, bool complete) {
    int killed = 0;
    for (const auto& state : found) {
        if (state->dead) {  // an earlier one's completion may have killed it
            continue;
        }
        ++killed;
        if (complete) {
            Complete(*state);
        } else {
            state->dead = true;
        }
    }
    return killed;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto state = state_.lock()) {
        state->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto state = state_.lock()) {
        state->loops = loops < 0 ? -1 : std::max(loops, 1);
        state->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    auto state = state_.lock();
    if (state && !state->begun) {
        state->delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (auto state = state_.lock()) {
        state->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    auto state = state_.lock();
    if (state && !state->dead) {
        state->onComplete = std::move(action);
    }
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto state = state_.lock()) {
        state->id = std::move(id);
    }
    return *this;
}

bool TweenHandle::IsActive() const {
    auto state = state_.lock();
    return state && Live(*state);
}

void TweenHandle::Kill(bool complete) {
    auto state = state_.lock();
    if (!state) {
        return;
    }
    if (complete) {
        Complete(*state);
    } else {
        state->dead = true;
    }
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(const Object* target, double duration, std::function<void(float)> apply) {
    auto state = std::make_shared<TweenState>();
    if (target) {
        state->target = target->Life();
        state->host = HostOf(*target);
    }
    state->duration = std::isfinite(duration) ? std::max(0.0, duration) : 0.0;
    state->apply = std::move(apply);
    added_.push_back(state);
    return TweenHandle(state);
}

TweenHandle TweenManager::AddFields(const Object* target, double duration, void* field, int count,
                                    const float* to) {
    TweenHandle handle = Add(target, duration, nullptr);
    auto& state = *added_.back();
    state.field = field;
    state.fieldCount = static_cast<uint8_t>(std::clamp(count, 0, kMaxTweenFields));
    std::copy_n(to, state.fieldCount, state.to);
    return handle;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) {
        return 0;
    }
    const ObjectLife* life = target->Life().get();
    return KillAllOf(Select(tweens_, added_, [life](const TweenState& s) { return Matches(s, life); }),
                     complete);
}

int TweenManager::KillById(const std::string& id) {
    if (id.empty()) {
        return 0;
    }
    return KillAllOf(Select(tweens_, added_, [&id](const TweenState& s) { return s.id == id; }), false);
}

void TweenManager::KillAll() {
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& state : *list) {
            state->dead = true;
        }
    }
    // Inside a step (a callback killing every tween) the step drops them as it ends.
    if (!stepping_) {
        tweens_.clear();
        added_.clear();
    }
}

int TweenManager::CountFor(const Object* target) const {
    if (!target) {
        return 0;
    }
    const ObjectLife* life = target->Life().get();
    auto counted = [life](const auto& s) { return Live(*s) && Matches(*s, life); };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), counted) +
                            std::count_if(added_.begin(), added_.end(), counted));
}

size_t TweenManager::Count() const {
    auto counted = [](const auto& s) { return Live(*s); };
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), counted) +
                               std::count_if(added_.begin(), added_.end(), counted));
}

void TweenManager::Step() {
    for (auto& state : added_) {
        tweens_.push_back(std::move(state));
    }
    added_.clear();
    // Callbacks may add tweens (to added_) and kill them, but nothing leaves tweens_ until the walk is over,
    // so each state outlives its own callbacks.
    stepping_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // States lie all over the heap: asking for one a few places ahead hides most of the wait for it, and
        // for the life of the one after that, whose state has arrived by then.
        if (i + 2 * kPrefetchAhead < tweens_.size()) {
            const char* ahead = reinterpret_cast<const char*>(tweens_[i + 2 * kPrefetchAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + kPrefetchAhead < tweens_.size()) {
            __builtin_prefetch(tweens_[i + kPrefetchAhead]->target.get());
        }
        TweenState& state = *tweens_[i];
        if (state.dead) {
            continue;
        }
        if (!Alive(state)) {
            state.dead = true;
            continue;
        }
        Advance(state);
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const auto& state) { return state->dead; });
}

namespace {

Vector3 Mix(Vector3 a, Vector3 b, float p) {
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}

// A value of `owner` read by `get` on the tween's first frame and driven towards `to` through `set`.
template <class T, class V, class Get, class Set>
TweenHandle TweenOf(T& owner, V to, double duration, Get get, Set set) {
    if (!Engine::Exists()) {
        return {};
    }
    auto apply = [ref = Ref<T>(&owner), to, get, set, from = std::optional<V>()](float p) mutable {
        T* object = ref.Get();
        if (!object) {
            return;
        }
        if (!from) {
            from = get(*object);
        }
        set(*object, Mix(*from, to, p));
    };
    return Engine::Get().Tweens().Add(&owner, duration, std::move(apply));
}

// Transform tweens are bound to the scene object, so killing the object's tweens stops them.
template <class V, class Get, class Set>
TweenHandle TweenOf(Transform& transform, V to, double duration, Get get, Set set) {
    return TweenOf(
        transform.gameObject(), to, duration, [get](GameObject& o) { return get(o.transform); },
        [set](GameObject& o, V v) { set(o.transform, v); });
}

// The field at the end of a member path: FieldAt(g, &Graphic::color, &Color::a) is g.color.a.
template <class T, class... Path>
auto& FieldAt(T& owner, Path... path) {
    return (owner.*....*path);
}

// `field`, a value of `target`, tweened towards `to`: each float of it mixed in place, as the tweens of
// transforms, colours and the camera are the commonest things a frame steps.
template <class V>
TweenHandle InPlace(const Object& target, V& field, V to, double duration) {
    static_assert(std::is_trivially_copyable_v<V> && sizeof(V) % sizeof(float) == 0 &&
                  sizeof(V) <= kMaxTweenFields * sizeof(float));
    if (!Engine::Exists()) {
        return {};
    }
    float values[kMaxTweenFields];
    std::memcpy(values, &to, sizeof(V));
    return Engine::Get().Tweens().AddFields(&target, duration, &field,
                                            static_cast<int>(sizeof(V) / sizeof(float)), values);
}

// A field of `owner` reached through the member path, tweened towards `to`.
template <class T, class V, class... Path>
TweenHandle FieldTween(T& owner, V to, double duration, Path... path) {
    return InPlace(owner, FieldAt(owner, path...), to, duration);
}

// Transform fields live in the scene object, whose tweens they are.
template <class V, class... Path>
TweenHandle FieldTween(Transform& transform, V to, double duration, Path... path) {
    return InPlace(transform.gameObject(), FieldAt(transform, path...), to, duration);
}

// One axis of the world position.
TweenHandle PositionAxisTween(Transform& transform, float to, double duration, float Vector3::*axis) {
    return TweenOf(
        transform, to, duration, [axis](Transform& t) { return t.Position().*axis; },
        [axis](Transform& t, float v) {
            Vector3 p = t.Position();
            p.*axis = v;
            t.SetPosition(p);
        });
}

}  // namespace

TweenHandle DOMove(Transform& transform, Vector3 to, double duration) {
    return TweenOf(
        transform, to, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

TweenHandle DOMoveX(Transform& transform, float to, double duration) {
    return PositionAxisTween(transform, to, duration, &Vector3::x);
}

TweenHandle DOMoveY(Transform& transform, float to, double duration) {
    return PositionAxisTween(transform, to, duration, &Vector3::y);
}

TweenHandle DOLocalMove(Transform& transform, Vector3 to, double duration) {
    return FieldTween(transform, to, duration, &Transform::localPosition);
}

TweenHandle DOLocalMoveX(Transform& transform, float to, double duration) {
    return FieldTween(transform, to, duration, &Transform::localPosition, &Vector3::x);
}

TweenHandle DOLocalMoveY(Transform& transform, float to, double duration) {
    return FieldTween(transform, to, duration, &Transform::localPosition, &Vector3::y);
}

TweenHandle DOLocalMoveZ(Transform& transform, float to, double duration) {
    return FieldTween(transform, to, duration, &Transform::localPosition, &Vector3::z);
}

TweenHandle DOScale(Transform& transform, Vector3 to, double duration) {
    return FieldTween(transform, to, duration, &Transform::localScale);
}

TweenHandle DOScale(Transform& transform, float to, double duration) {
    return DOScale(transform, Vector3(to, to, to), duration);
}

TweenHandle DOColor(Graphic& graphic, Color to, double duration) {
    return FieldTween(graphic, to, duration, &Graphic::color);
}

TweenHandle DOFade(Graphic& graphic, float alpha, double duration) {
    return FieldTween(graphic, alpha, duration, &Graphic::color, &Color::a);
}

TweenHandle DOColor(SpriteRenderer& sprite, Color to, double duration) {
    return FieldTween(sprite, to, duration, &SpriteRenderer::color);
}

TweenHandle DOFade(SpriteRenderer& sprite, float alpha, double duration) {
    return FieldTween(sprite, alpha, duration, &SpriteRenderer::color, &Color::a);
}

TweenHandle DOFillAmount(Image& image, float to, double duration) {
    return FieldTween(image, std::clamp(to, 0.0f, 1.0f), duration, &Image::fillAmount);
}

TweenHandle DOOrthoSize(Camera& camera, float to, double duration) {
    camera.targetOrthographicSize = to;
    return FieldTween(camera, to, duration, &Camera::orthographicSize);
}

TweenHandle DOCameraMove(Camera& camera, Vector3 to, double duration) {
    camera.targetPosition = to;
    return FieldTween(camera, to, duration, &Camera::position);
}

TweenHandle DOValue(const Object* target, float from, float to, double duration,
                    std::function<void(float)> setter) {
    if (!Engine::Exists()) {
        return {};
    }
    auto apply = [from, to, setter = std::move(setter)](float p) {
        if (setter) {
            setter(Mix(from, to, p));
        }
    };
    return Engine::Get().Tweens().Add(target, duration, std::move(apply));
}

TweenHandle DelayedCall(const Object* target, double delay, std::function<void()> action) {
    if (!Engine::Exists()) {
        return {};
    }
    TweenHandle handle = Engine::Get().Tweens().Add(target, delay, nullptr);
    if (auto state = handle.state_.lock()) {
        state->onEnd = std::move(action);
    }
    return handle;
}

int DOKill(const Object* target, bool complete) {
    return Engine::Exists() ? Engine::Get().Tweens().Kill(target, complete) : 0;
}

}  // namespace zx
