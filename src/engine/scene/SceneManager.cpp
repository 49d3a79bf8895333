/*
 * Keeps builders by scene name and swaps scenes: LoadScene just notes a request, ApplyPendingLoad
 * carries it out, and LoadSceneNow destroys the old roots, runs the builder and raises
 * activeSceneChanged once the builder has returned.
 */
#include "engine/scene/SceneManager.h"

#include "core/Log.h"
#include "engine/scene/Engine.h"

namespace zx {

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("no scene named " + name);
        return false;
    }
    pending_ = name;
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (pending_) {
        std::string name = *pending_;
        // Cleared before the load, so a LoadScene call made by the builder stays pending for the
        // next ApplyPendingLoad.
        pending_.reset();
        LoadSceneNow(name);
    }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("no scene named " + name);
        return false;
    }
    engine_.DestroyRoots(false);
    std::string old = active_;
    active_ = name;
    {
        Engine::BuildScope scope(engine_);
        it->second();
    }
    activeSceneChanged.Raise(old, name);
    return true;
}

}  // namespace zx
