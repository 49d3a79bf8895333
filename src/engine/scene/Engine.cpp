/*
 * Owns the tree of game objects and drives each frame. Objects hang from roots_ or a parent's
 * children, and Register numbers behaviours in creation order, an order the start, update and
 * routine passes keep. Destroying only marks or queues; FlushDestroys, run near the end of Step
 * and by DestroyRoots, sends the hooks and frees the memory. Hooks may create, destroy or list
 * things while a pass runs, so the passes walk by index, hold handles or move a batch aside first.
 * One engine may exist at a time, reached through Get.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

Engine* current = nullptr;

// How many places ahead a walk over scattered objects asks for the next one.
constexpr size_t kPrefetchAhead = 4;

}  // namespace

Engine::Engine() {
    assert(current == nullptr && "one engine at a time");
    // Set before the parts below are made, so that code they run can already call Get.
    current = this;
    // The clock is global and would otherwise carry on from the previous engine.
    Time::time = Time::deltaTime = Time::realtimeSinceStartup = Time::unscaledDeltaTime = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    camera_ = std::make_unique<Camera>();
    input_ = std::make_unique<Input>();
    physics_ = std::make_unique<Physics>();
    eventSystem_ = std::make_unique<EventSystem>();
    tweens_ = std::make_unique<TweenManager>();
    skeletons_ = std::make_unique<SkeletonSystem>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // The sound back end outlives the engine; it must not stay held for the next one.
    SetPaused(false);
    DestroyRoots(true);
    tweens_->KillAll();
    // Cleared last, as hooks run by DestroyRoots and the destructors of behaviours reach the
    // engine through Get.
    current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

bool Engine::DestroysPending() {
    return current && current->destroysPending_;
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost wakes objects, once everything under it is built.
    if (--engine_.buildDepth_ > 0) {
        return;
    }
    // Moved aside, as the hooks run by Wake may open scopes of their own that queue more objects.
    auto pending = std::move(engine_.pendingWake_);
    engine_.pendingWake_.clear();
    for (auto& object : pending) {
        if (object && !object->IsDestroying()) {
            engine_.Wake(*object);
        }
    }
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* object = owned.get();
    object->parent_ = parent;
    object->transform.parent_ = parent ? &parent->transform : nullptr;
    // A root counts as active; a child starts with its parent's state.
    object->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return object;
}

void Engine::Register(Behaviour& behaviour) {
    behaviour.sequence_ = nextSequence_++;
    pendingStart_.emplace_back(&behaviour);
    startCheck_ = true;
}

void Engine::ListRoutines(Behaviour& behaviour) {
    if (behaviour.routinesListed_) {
        return;
    }
    behaviour.routinesListed_ = true;
    auto at =
        std::upper_bound(routineOwners_.begin(), routineOwners_.end(), behaviour.sequence_,
                         [](uint64_t sequence, const Listed& listed) { return sequence < listed.sequence; });
    size_t index = static_cast<size_t>(at - routineOwners_.begin());
    routineOwners_.insert(at, Listed{behaviour.sequence_, Ref<Behaviour>(&behaviour)});
    // Listed at or before the owner being stepped: the pass has been there already and goes on after it.
    if (routineCursor_ != kNotInPass && index <= routineCursor_) {
        // With owners 2, 5 and 9 and the cursor on 9, listing 4 moves 9 one place on; without this
        // step 9 would be stepped twice.
        ++routineCursor_;
    }
}

void Engine::Wake(GameObject& object) {
    startCheck_ = true;
    // By index and with the active state read again each round, as a hook may add components or
    // deactivate the object. Each flag is set before its hook, so a nested Wake does not send it
    // twice.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        Behaviour& b = *object.components_[i];
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        if (b.enabled_ && !b.enabledSent_ && object.ActiveInHierarchy()) {
            b.enabledSent_ = true;
            b.OnEnable();
        }
    }
}

void Engine::SendDisable(Behaviour& behaviour) {
    // Sequences stop even when OnEnable was never delivered; calls made with Invoke stay
    // scheduled.
    behaviour.StopAllCoroutines();
    if (behaviour.enabledSent_) {
        behaviour.enabledSent_ = false;
        behaviour.OnDisable();
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) {
        return;
    }
    // Marked at once, so a second Destroy is ignored, while the object lives on until the next
    // FlushDestroys.
    object->destroying_ = true;
    destroysPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void Engine::Destroy(Behaviour* behaviour) {
    if (behaviour) {
        pendingComponentDestroy_.emplace_back(behaviour);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    // DestroyRoots tests the mark on roots alone, so it goes on the topmost ancestor.
    while (object && object->parent_) {
        object = object->parent_;
    }
    if (object) {
        object->persistent_ = true;
    }
}

// Runs the hooks of a whole subtree, parents before children, and frees nothing itself. The
// components of an object are all disabled before the first OnDestroy, and a component that never
// awoke gets no OnDestroy.
void Engine::Teardown(GameObject& object) {
    object.destroying_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        SendDisable(*object.components_[i]);
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        if (b.awoken_) {
            b.awoken_ = false;
            b.OnDestroy();
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        Teardown(*object.children_[i]);
    }
}

void Engine::FlushDestroys() {
    ++flushDepth_;
    // Hooks may queue further destroys, so each batch is moved aside and the loop goes on until
    // both queues are empty.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : components) {
            Behaviour* b = ref.Get();
            if (!b) {
                continue;
            }
            SendDisable(*b);
            if (b->awoken_) {
                b->OnDestroy();
            }
            auto& list = b->gameObject->components_;
            std::erase_if(list, [b](const auto& c) { return c.get() == b; });
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objects) {
            GameObject* object = ref.Get();
            if (!object) {
                continue;
            }
            auto& siblings = object->Siblings();
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [object](const auto& p) { return p.get() == object; });
            if (it == siblings.end()) {
                continue;
            }
            Teardown(*object);
            // Taken out after the hooks, which may still look at the tree.
            auto at = std::find_if(siblings.begin(), siblings.end(),
                                   [object](const auto& p) { return p.get() == object; });
            // Taken out of the list before it is freed, so its destructor does not run in the
            // middle of the erase.
            std::unique_ptr<GameObject> owned = std::move(*at);
            siblings.erase(at);
            owned.reset();
        }
    }
    // A flush run from a hook of an outer one leaves the outer one's objects marked.
    if (--flushDepth_ == 0) {
        destroysPending_ = false;
    }
}

void Engine::DestroyRoots(bool includePersistent) {
    for (auto& root : roots_) {
        if (includePersistent || !root->persistent_) {
            // Only queued here, so roots_ does not change under the loop.
            Destroy(root.get());
        }
    }
    FlushDestroys();
}

GameObject* Engine::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name == name) {
            return root.get();
        }
    }
    return nullptr;
}

// A root's whole subtree is searched before the next root, so a deep match under the first wins
// over a later root of that name.
GameObject* Engine::FindAnywhere(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name == name) {
            return root.get();
        }
        if (GameObject* found = root->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

void Engine::StartPass() {
    if (!startCheck_) {
        return;
    }
    // Cleared before any Start runs, so a behaviour registered by one sets it again for the next
    // frame.
    startCheck_ = false;
    // Behaviours made by a Start wait for the next frame: only those waiting when the pass began are seen.
    const size_t count = pendingStart_.size();
    size_t kept = 0;
    std::vector<Listed> started;  // by handle: a later Start may destroy one
    for (size_t i = 0; i < count; ++i) {
        Ref<Behaviour> ref = std::move(pendingStart_[i]);
        Behaviour* b = ref.Get();
        if (!b) {
            continue;
        }
        if (!b->awoken_ || !b->IsActiveAndEnabled()) {
            // Those not ready are packed to the front in order, and the range from kept to count
            // is erased below. With five waiting and two kept, places 2 to 4 go, and any added by
            // a Start move up behind the kept ones.
            pendingStart_[kept++] = std::move(ref);
            continue;
        }
        b->started_ = true;
        if (b->ownUpdate_) {
            started.push_back(Listed{b->sequence_, ref});
        }
        b->Start();
    }
    pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(kept),
                        pendingStart_.begin() + static_cast<std::ptrdiff_t>(count));
    if (started.empty()) {
        return;
    }
    // Both lists are in creation order; the newly started are usually the newest, so this is an append.
    size_t middle = updaters_.size();
    for (const Listed& listed : started) {
        if (Behaviour* b = listed.behaviour.Get()) {
            b->updateListed_ = true;
            updaters_.push_back(Updater{listed.sequence, b});
        }
    }
    if (updaters_.size() == middle) {
        return;
    }
    auto bySequence = [](const Updater& a, const Updater& b) { return a.sequence < b.sequence; };
    if (middle > 0 && bySequence(updaters_[middle], updaters_[middle - 1])) {
        // With 3 and 7 listed and 5 just started, the tail 5 is merged in to give 3, 5, 7.
        std::inplace_merge(updaters_.begin(), updaters_.begin() + static_cast<std::ptrdiff_t>(middle),
                           updaters_.end(), bySequence);
    }
}

// Place 8 is asked for at step 0, its object's transform at step 4, and it is updated at step 8.
void Engine::PrefetchUpdater(size_t at) const {
    // Behaviours and their objects lie all over the heap: asking a few places ahead for a behaviour, and for
    // the transform of one whose behaviour has arrived by then, hides most of the wait for them.
    if (at + 2 * kPrefetchAhead < updaters_.size()) {
        if (const char* ahead = reinterpret_cast<const char*>(updaters_[at + 2 * kPrefetchAhead].behaviour)) {
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
    }
    if (at + kPrefetchAhead < updaters_.size()) {
        const Behaviour* ahead = updaters_[at + kPrefetchAhead].behaviour;
        if (ahead && ahead->gameObject) {
            __builtin_prefetch(&ahead->gameObject->transform);
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead->gameObject->transform) + 32);
        }
    }
}

void Engine::UpdatePass() {
    bool stale = false;
    // Nothing joins the list during the pass: only the start pass adds to it.
    for (size_t i = 0; i < updaters_.size(); ++i) {
        PrefetchUpdater(i);
        Behaviour* b = updaters_[i].behaviour;
        if (!b) {
            stale = true;
            continue;
        }
        if (!b->IsActiveAndEnabled()) {
            continue;
        }
        b->Update();
        // Read again through the handle: an Update may load a scene and so destroy its own behaviour.
        if (Behaviour* after = updaters_[i].behaviour; !after || !after->ownUpdate_) {
            stale = true;
        }
    }
    if (stale) {
        std::erase_if(updaters_, [](const Updater& listed) {
            Behaviour* b = listed.behaviour;
            if (b && !b->ownUpdate_) {
                // It lives on outside the list, so its destructor must not try to unlist it.
                b->updateListed_ = false;
            }
            return !b || !b->ownUpdate_;
        });
    }
}

void Engine::Unlist(Behaviour& behaviour) {
    auto at =
        std::lower_bound(updaters_.begin(), updaters_.end(), behaviour.sequence_,
                         [](const Updater& listed, uint64_t sequence) { return listed.sequence < sequence; });
    // The pass reads the emptied place as gone; compared by address, as an older engine's behaviour may
    // carry the same number.
    if (at != updaters_.end() && at->behaviour == &behaviour) {
        // Emptied, not erased, as UpdatePass may be walking the list; the place keeps its number,
        // so the order stays searchable.
        at->behaviour = nullptr;
    }
}

void Engine::RoutinePass() {
    // Behaviours made during the pass wait for the next frame, as the list is in creation order.
    const uint64_t limit = nextSequence_;
    for (routineCursor_ = 0; routineCursor_ < routineOwners_.size(); ++routineCursor_) {
        const Listed& listed = routineOwners_[routineCursor_];
        if (listed.sequence >= limit) {
            break;
        }
        // Read before Step, which may list another owner and move the vector's contents, leaving
        // the reference dangling.
        Behaviour* b = listed.behaviour.Get();
        if (b && b->routines_ && b->gameObject->ActiveInHierarchy()) {
            b->routines_->Step();
        }
    }
    routineCursor_ = kNotInPass;
    std::erase_if(routineOwners_, [](const Listed& listed) {
        Behaviour* b = listed.behaviour.Get();
        if (b && (!b->routines_ || b->routines_->Idle())) {
            b->routinesListed_ = false;
        }
        return !b || !b->routinesListed_;
    });
}

void Engine::Step(double dt) {
    // Counted first, as waits compare this number with the frame they were armed in.
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::realtimeSinceStartup += dt;
    // With a dt of 0.02 and a scale of 0.5, game time moves 0.01, or 0 when paused; real time
    // moves 0.02 either way.
    Time::deltaTime = paused_ ? 0 : dt * Time::timeScale;
    Time::time += Time::deltaTime;

    input_->BeginFrame();
    physics_->StepTriggers();
    eventSystem_->Process(*input_, *physics_, *camera_);
    StartPass();
    UpdatePass();
    RoutinePass();
    tweens_->Step();
    skeletons_->Step();
    if (render_) {
        render_();
    }
    // Run after rendering, and before a pending scene load is applied.
    FlushDestroys();
    scenes_->ApplyPendingLoad();
    endOfFrame_.Raise();
}

void Engine::SetPaused(bool paused) {
    // The back end hears only of changes, so the call in the destructor does nothing unless the
    // engine is paused.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    Audio::Backend().SetPaused(paused);
}

GameObject* NewObject(std::string name, GameObject* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

void Destroy(GameObject* object) {
    Engine::Get().Destroy(object);
}
void Destroy(Behaviour* behaviour) {
    Engine::Get().Destroy(behaviour);
}

}  // namespace zx
