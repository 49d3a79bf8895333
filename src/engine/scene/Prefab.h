// Templates: a named recipe that fills in a fresh object; Instantiate makes a live copy under a parent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace zx {

struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

using PrefabRef = std::shared_ptr<const Prefab>;

PrefabRef MakePrefab(std::string name, std::function<void(GameObject&)> build);

// The copy's behaviours wake (Awake, OnEnable) once the whole copy is built. Null for a null template.
GameObject* Instantiate(const Prefab* prefab, GameObject* parent = nullptr);
inline GameObject* Instantiate(const PrefabRef& prefab, GameObject* parent = nullptr) {
    return Instantiate(prefab.get(), parent);
}

}  // namespace zx
