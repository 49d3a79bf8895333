// A scene object: name, active flag, layer, tag, transform, owned behaviours and children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace zx {

class GameObject : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    Transform transform{*this};

  private:
    // Beside the transform, as every world position walks the parents.
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;

  public:
    std::string name;
    std::string tag;
    int layer = 0;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* component = owned.get();
        owned->type_ = &ComponentType::Of<T>();
        Attach(std::move(owned));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* found = c->As<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* at = this; at; at = at->parent_) {
            if (T* found = at->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent too; kept up to date as flags and parents change, as the frame passes
    // ask for it for every behaviour.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const { return children_.at(index).get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // A descendant by path of names ("Panel/BtnStart"), or null.
    GameObject* Find(std::string_view path) const;
    // The first descendant with this name, depth first, or null.
    GameObject* FindDeep(std::string_view childName) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves these children of this object, in the order given, to start at `index` among the others; one
    // pass over the children however many move (SetSiblingIndex on each in turn costs a pass each).
    void MoveChildrenTo(int index, const std::vector<GameObject*>& moved);

    bool IsDestroying() const { return destroying_; }
    bool IsPersistent() const { return persistent_; }

  private:
    friend class Engine;
    friend class Behaviour;

    void Attach(std::unique_ptr<Behaviour> component);
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void RefreshBehaviour(Behaviour& behaviour);
    void RefreshHierarchy();
    // Brings the cached hierarchy flag of this object and its descendants in line with the flags and
    // parents; runs no hooks.
    void UpdateActiveInHierarchy();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : components_) {
            if (T* match = c->As<T>()) {
                found.push_back(match);
            }
        }
        for (const auto& child : children_) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    std::vector<std::unique_ptr<Behaviour>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace zx
