/*
 * Pairs a name with a build function, which is run on a fresh object for each copy.
 */
#include "engine/scene/Prefab.h"

#include "engine/scene/Engine.h"

namespace zx {

PrefabRef MakePrefab(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

GameObject* Instantiate(const Prefab* prefab, GameObject* parent) {
    if (!prefab) {
        return nullptr;
    }
    Engine& engine = Engine::Get();
    // Opened before the object exists, so behaviours attached during the build are queued for
    // waking.
    Engine::BuildScope scope(engine);
    GameObject* object = engine.CreateObject(prefab->name, parent);
    if (prefab->build) {
        prefab->build(*object);
    }
    return object;
}

}  // namespace zx
