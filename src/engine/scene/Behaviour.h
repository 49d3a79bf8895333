// Base of every game class: lifecycle hooks, input hooks, and the timed sequences it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Object.h"

namespace zx {

class GameObject;
class Transform;
class Collider2D;
struct PointerEvent;

class Behaviour : public Object {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    GameObject* gameObject = nullptr;
    Transform& transform() const;

    // This component as a T, or null: what GetComponent asks of each component.
    template <class T>
    T* As() {
        return type_ ? type_->Cast<T>(this) : dynamic_cast<T*>(this);
    }
    template <class T>
    const T* As() const {
        return const_cast<Behaviour*>(this)->As<T>();
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy; kept up to date as either changes.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }

    // Lifecycle, in the order they run (Update, each frame, is declared below).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A tap on this object's enabled collider.
    virtual void OnTap() {}
    // A press that began on this object's enabled collider, and the release of that press wherever it ends.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // Screen-interface pointer events on this object's graphic; a release reaches the element pressed.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Trigger volumes overlapping this object's trigger collider.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The same for the separate world of objects the game calls 3D.
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerStay(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}

    RoutineId StartCoroutine(Co routine);
    void StopCoroutine(RoutineId id) {
        if (routines_) {
            routines_->Stop(id);
        }
    }
    void StopAllCoroutines() {
        if (routines_) {
            routines_->StopAll();
        }
    }
    bool IsRoutineRunning(RoutineId id) const { return routines_ && routines_->IsRunning(id); }

    void Invoke(std::string name, std::function<void()> action, double delay);
    void InvokeRepeating(std::string name, std::function<void()> action, double delay, double rate);
    void CancelInvoke(const std::string& name) {
        if (routines_) {
            routines_->CancelInvoke(name);
        }
    }
    void CancelInvoke() {
        if (routines_) {
            routines_->CancelAllInvokes();
        }
    }
    bool IsInvoking(const std::string& name) const { return routines_ && routines_->IsInvoking(name); }

  private:
    friend class GameObject;
    friend class Engine;

    // Each frame after Start, in creation order. Overrides may be public; this one is private so that no
    // override calls it: running it tells the engine the behaviour has no Update of its own, and the frame
    // loop stops visiting it.
    virtual void Update();

    // The fields the frame passes read of every behaviour come first, next to the vtable pointer, so that a
    // pass over many behaviours touches one cache line of each.
    // The concrete type, set as the component is added; lookups by type go through it.
    const ComponentType* type_ = nullptr;
    // Creation order, which the frame passes keep.
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool enabledSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool ownUpdate_ = true;        // false once the Update above has run
    bool routinesListed_ = false;  // among the engine's owners of sequences and timed calls
    bool updateListed_ = false;    // among the engine's behaviours with an Update, which it must leave
    // Made by the first sequence or timed call: most behaviours never hold one.
    std::unique_ptr<RoutineRunner> routines_;
    RoutineRunner& Routines();
};

}  // namespace zx
