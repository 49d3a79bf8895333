// Base of everything in the scene, and Ref<T>: a weak handle that reads empty once its object is destroyed.
#pragma once

#include <memory>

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
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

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

}  // namespace zx
