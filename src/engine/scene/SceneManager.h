// Named scenes made by registered builders; a load replaces every root not marked to survive it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Event.h"

namespace zx {

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    using Builder = std::function<void()>;
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }

    // Takes effect at the end of the frame; false when no such scene is registered.
    bool LoadScene(const std::string& name);
    // Loads at once: for start-up, before the first frame.
    bool LoadSceneNow(const std::string& name);
    void ApplyPendingLoad();

    const std::string& ActiveScene() const { return active_; }
    // Old and new scene names.
    Event<const std::string&, const std::string&> activeSceneChanged;

  private:
    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::optional<std::string> pending_;
};

}  // namespace zx
