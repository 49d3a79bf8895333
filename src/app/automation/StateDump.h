// The JSON state written at exit: each part of the game adds a named section.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zx::StateDump {

void Register(const std::string& section, std::function<nlohmann::json()> provider);
void Clear();
// Every section by name; a provider that has nothing to say returns null and its section is left out.
nlohmann::json Collect();

}  // namespace zx::StateDump
