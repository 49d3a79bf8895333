/*
 * Keeps a table of named callbacks and calls them all to build one JSON object on request.
 */
#include "app/automation/StateDump.h"

#include <map>

namespace zx::StateDump {
namespace {

// Being local to the function, the map is created on first use, so Register works however early it
// is called.
std::map<std::string, std::function<nlohmann::json()>>& Providers() {
    static std::map<std::string, std::function<nlohmann::json()>> providers;
    return providers;
}

}  // namespace

void Register(const std::string& section, std::function<nlohmann::json()> provider) {
    // A second registration under the same name replaces the first.
    Providers()[section] = std::move(provider);
}

void Clear() {
    Providers().clear();
}

nlohmann::json Collect() {
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [name, provider] : Providers()) {
        nlohmann::json section = provider();
        if (!section.is_null()) {
            state[name] = std::move(section);
        }
    }
    return state;
}

}  // namespace zx::StateDump
