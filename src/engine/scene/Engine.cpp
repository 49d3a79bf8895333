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

}  // namespace

Engine::Engine() {
    assert(current == nullptr && "one engine at a time");
    current = this;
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
    current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    if (--engine_.buildDepth_ > 0) {
        return;
    }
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
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return object;
}

void Engine::Register(Behaviour& behaviour) {
    behaviours_.emplace_back(&behaviour);
}

void Engine::Wake(GameObject& object) {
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
    behaviour.routines_.StopAll();
    if (behaviour.enabledSent_) {
        behaviour.enabledSent_ = false;
        behaviour.OnDisable();
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) {
        return;
    }
    object->destroying_ = true;
    pendingDestroy_.emplace_back(object);
}

void Engine::Destroy(Behaviour* behaviour) {
    if (behaviour) {
        pendingComponentDestroy_.emplace_back(behaviour);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    while (object && object->parent_) {
        object = object->parent_;
    }
    if (object) {
        object->persistent_ = true;
    }
}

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
            std::unique_ptr<GameObject> owned = std::move(*at);
            siblings.erase(at);
            owned.reset();
        }
    }
}

void Engine::DestroyRoots(bool includePersistent) {
    for (auto& root : roots_) {
        if (includePersistent || !root->persistent_) {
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
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && !b->started_ && b->awoken_ && b->IsActiveAndEnabled()) {
            b->started_ = true;
            b->Start();
        }
    }
}

void Engine::UpdatePass() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->started_ && b->IsActiveAndEnabled()) {
            b->Update();
        }
    }
}

void Engine::RoutinePass() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->gameObject->ActiveInHierarchy()) {
            b->routines_.Step();
        }
    }
}

void Engine::Step(double dt) {
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::realtimeSinceStartup += dt;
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
    FlushDestroys();
    scenes_->ApplyPendingLoad();
    std::erase_if(behaviours_, [](const Ref<Behaviour>& b) { return !b; });
    endOfFrame_.Raise();
}

void Engine::SetPaused(bool paused) {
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
