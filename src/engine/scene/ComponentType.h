// The concrete type of a component and what it is known to be: component lookups ask "is this a T" once per
// pair of types, instead of a dynamic_cast (a chain of type-name comparisons) per component per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace zx {

class Behaviour;

class ComponentType {
  public:
    // The record of one concrete component type, made on first use.
    template <class Concrete>
    static const ComponentType& Of() {
        static const ComponentType type;
        return type;
    }

    // `component`, whose concrete type this is, as a T; null when it is none.
    template <class T>
    T* Cast(Behaviour* component) const {
        static const size_t target = NextTarget();
        if (!Is(target, component, &IsA<T>)) {
            return nullptr;
        }
        // A downcast along plain (non-virtual) inheritance needs no run-time check once the answer is known.
        if constexpr (std::is_base_of_v<Behaviour, T> && requires(Behaviour * b) { static_cast<T*>(b); }) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }

  private:
    using Tester = bool (*)(Behaviour*);
    enum Answer : int8_t { kUnknown = -1, kNo = 0, kYes = 1 };

    ComponentType() = default;

    // A small number for each type asked about, in the order they are first asked about.
    static size_t NextTarget();

    template <class T>
    static bool IsA(Behaviour* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }

    // Whether a component of this type is a `target`: the answer stored, or worked out on this component.
    bool Is(size_t target, Behaviour* component, Tester test) const {
        if (target < answers_.size() && answers_[target] != kUnknown) {
            return answers_[target] == kYes;
        }
        if (target >= answers_.size()) {
            answers_.resize(target + 1, kUnknown);
        }
        bool is = test(component);
        answers_[target] = is ? kYes : kNo;
        return is;
    }

    // By target number: a few dozen types are ever asked about.
    mutable std::vector<Answer> answers_;
};

}  // namespace zx
