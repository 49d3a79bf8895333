// Base of everything in the scene, and Ref<T>: a weak handle that reads empty once its object is destroyed.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace zx {

class Object;

// Shared between an object and every handle to it; cleared when the object goes.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr), ptr_(object) {}
    // Only towards a base: a handle to a derived or unrelated type goes through RefCast.
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

// The handle as one to a T, empty when the object is gone or is no T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& other) {
    return Ref<T>(dynamic_cast<T*>(other.Get()));
}

// A callable that runs `method` on `object`, with `bound` and then the arguments it is called with, while the
// object lives, and does nothing once it is gone: for callbacks that may fire after their owner was
// destroyed.
template <class T, class Method, class... Bound>
auto BindWeak(T* object, Method method, Bound... bound) {
    return [self = Ref<T>(object), method, bound...](auto&&... args) {
        if (T* target = self.Get()) {
            std::invoke(method, target, bound..., std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace zx
