/*
 * Keeps the scene tree: each object owns its behaviours and children, and a root is owned by the
 * engine's list instead. Activity is cached per object and per behaviour, so a change of flag or
 * parent first corrects the cached values down the subtree, running no hooks, and only then sends
 * the wake or disable hooks. The engine is told through its start check flag that waiting
 * behaviours may have become startable. While a build scope is open, waking is queued rather than
 * done.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Engine.h"

namespace zx {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

// Newest first: a behaviour may refer to an older sibling while it goes.
GameObject::~GameObject() {
    while (!children_.empty()) {
        children_.pop_back();
    }
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void GameObject::UpdateActiveInHierarchy() {
    // Reads the parent's cached flag, so the parent must be updated first; the recursion below
    // goes from the top down for that reason.
    bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return;  // the descendants follow from this flag, so they are right too
    }
    activeInHierarchy_ = active;
    for (const auto& component : components_) {
        component->activeAndEnabled_ = active && component->enabled_;
    }
    for (const auto& child : children_) {
        child->UpdateActiveInHierarchy();
    }
}

// The back pointer and cached flag are set before the engine sees the behaviour, since registering
// and waking may run code that reads them.
void GameObject::Attach(std::unique_ptr<Behaviour> component) {
    Behaviour& added = *component;
    added.gameObject = this;
    added.activeAndEnabled_ = added.enabled_ && activeInHierarchy_;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Get();
    engine.Register(added);
    if (engine.buildDepth_ > 0) {
        engine.pendingWake_.push_back(this);
    } else {
        engine.Wake(*this);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    // The whole subtree is brought in line before any hook runs, as hooks may look at any of it.
    UpdateActiveInHierarchy();
    Engine::Get().startCheck_ = true;
    // An object switched on under an inactive parent stays inactive in the hierarchy, so no hooks
    // are due.
    if (wasActive != ActiveInHierarchy()) {
        RefreshHierarchy();
    }
}

void GameObject::RefreshBehaviour(Behaviour& behaviour) {
    Engine& engine = Engine::Get();
    engine.startCheck_ = true;
    if (behaviour.IsActiveAndEnabled()) {
        if (engine.buildDepth_ == 0) {
            engine.Wake(*this);
        }
    } else if (behaviour.enabledSent_) {
        // Cleared before the hook runs, so a hook that comes back here cannot send a second
        // OnDisable.
        behaviour.enabledSent_ = false;
        behaviour.OnDisable();
    }
}

void GameObject::RefreshHierarchy() {
    Engine& engine = Engine::Get();
    if (ActiveInHierarchy()) {
        if (engine.buildDepth_ > 0) {
            engine.pendingWake_.push_back(this);
        } else {
            engine.Wake(*this);
        }
    } else {
        // Indexed, with the size read again each time, because hooks may add behaviours or
        // children and a growing vector would invalidate iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            engine.SendDisable(*components_[i]);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        // A child switched off itself was inactive before and still is, so its subtree has no
        // change to report.
        if (child.activeSelf_) {
            child.RefreshHierarchy();
        }
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : Engine::Get().roots_;
}

// Ownership moves from the old sibling list to the end of the new one. Siblings() follows parent_,
// so the first call must come before parent_ changes and the second after it; a null parent
// selects the engine's roots.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) {
        return;
    }
    for (const GameObject* at = newParent; at; at = at->parent_) {
        if (at == this) {
            return;  // would make a cycle
        }
    }
    Vector3 worldPosition = transform.Position();
    float worldRotation = transform.RotationZ();
    Vector3 worldScale = transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    transform.parent_ = newParent ? &newParent->transform : nullptr;
    Siblings().push_back(std::move(self));
    UpdateActiveInHierarchy();
    Engine::Get().startCheck_ = true;

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotationZ(worldRotation);
        // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. A zero
        // parent scale cannot be divided out, so the world value is kept as the local one.
        Vector3 parentScale = parent_ ? parent_->transform.LossyScale() : Vector3::One();
        auto div = [](float v, float s) { return s == 0 ? v : v / s; };
        transform.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                div(worldScale.z, parentScale.z)};
    }
    if (wasActive != ActiveInHierarchy()) {
        RefreshHierarchy();
    }
}

// Takes one name per pass: "Panel/BtnStart" looks for "Panel" among the children, then "BtnStart"
// among that child's own. The first match at each level is final, with no return to a later
// sibling of the same name. An empty path ends on this object and so gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(std::string_view childName) const {
    for (const auto& child : children_) {
        if (child->name == childName) {
            return child.get();
        }
        if (GameObject* found = child->FindDeep(childName)) {
            return found;
        }
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int from = SiblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D,
    // then B C A D.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void GameObject::MoveChildrenTo(int index, const std::vector<GameObject*>& moved) {
    std::unordered_map<const GameObject*, size_t> order;
    for (GameObject* child : moved) {
        if (child && child->parent_ == this) {
            // A repeated child keeps its first slot, as emplace ignores a known key, so the slots
            // run without gaps and match the size of `moving`.
            order.emplace(child, order.size());
        }
    }
    if (order.empty()) {
        return;
    }
    std::vector<std::unique_ptr<GameObject>> staying;
    std::vector<std::unique_ptr<GameObject>> moving(order.size());
    staying.reserve(children_.size() - order.size());
    for (auto& child : children_) {
        if (auto found = order.find(child.get()); found != order.end()) {
            moving[found->second] = std::move(child);
        } else {
            staying.push_back(std::move(child));
        }
    }
    // The index counts only the children that stay. With A B C D, moving D and B to 1 leaves A C,
    // and the result is A D B C.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(staying.size())));
    children_.clear();
    children_.reserve(staying.size() + moving.size());
    std::move(staying.begin(), staying.begin() + at, std::back_inserter(children_));
    std::move(moving.begin(), moving.end(), std::back_inserter(children_));
    std::move(staying.begin() + at, staying.end(), std::back_inserter(children_));
}

}  // namespace zx
