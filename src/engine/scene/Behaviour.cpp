#include "engine/scene/Behaviour.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace zx {

Behaviour::~Behaviour() {
    if (updateListed_ && Engine::Exists()) {
        Engine::Get().Unlist(*this);
    }
}

RoutineRunner& Behaviour::Routines() {
    if (!routines_) {
        routines_ = std::make_unique<RoutineRunner>();
    }
    return *routines_;
}

Transform& Behaviour::transform() const {
    return gameObject->transform;
}

void Behaviour::Update() {
    ownUpdate_ = false;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!gameObject) {
        return;
    }
    activeAndEnabled_ = enabled_ && gameObject->ActiveInHierarchy();
    gameObject->RefreshBehaviour(*this);
}

RoutineId Behaviour::StartCoroutine(Co routine) {
    // A sequence only runs on an active object, as the frame loop never resumes inactive ones.
    if (!gameObject || !gameObject->ActiveInHierarchy()) {
        return 0;
    }
    // Listed before the sequence first runs: it runs to its first wait at once, and may end this behaviour.
    Engine::Get().ListRoutines(*this);
    return Routines().Start(std::move(routine));
}

void Behaviour::Invoke(std::string name, std::function<void()> action, double delay) {
    Engine::Get().ListRoutines(*this);
    Routines().Invoke(std::move(name), std::move(action), delay, -1);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> action, double delay, double rate) {
    Engine::Get().ListRoutines(*this);
    Routines().Invoke(std::move(name), std::move(action), delay, rate);
}

}  // namespace zx
