// The concrete type of a component and what it is known to be: component lookups ask "is this a T" per
// pair of types once, instead of a dynamic_cast (a chain of type-name comparisons) per component per call.
#pragma once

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
        if (!Is(Tag<T>(), component, &IsA<T>)) {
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
    struct Answer {
        const void* target;
        bool is;
    };

    ComponentType() = default;

    template <class T>
    static const void* Tag() {
        static const char tag = 0;
        return &tag;
    }
    template <class T>
    static bool IsA(Behaviour* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }

    // Whether a component of this type is a `target`: the answer stored, or worked out on this component.
    bool Is(const void* target, Behaviour* component, Tester test) const {
        for (const Answer& answer : answers_) {
            if (answer.target == target) {
                return answer.is;
            }
        }
        bool is = test(component);
        answers_.push_back({target, is});
        return is;
    }

    // Few entries: a type is asked about a handful of others.
    mutable std::vector<Answer> answers_;
};

}  // namespace zx
