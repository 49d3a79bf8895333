// Packaged resources by path under data/: JSON documents and templates made from them by registered loaders.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/Prefab.h"

namespace zx::Resources {

// "Map/Level7" reads data/Map/Level7.json. A missing or malformed file is a log line and nullopt.
std::optional<nlohmann::json> LoadJson(const std::string& path);

// A loader turns the document of a path that starts with `prefix` into a template, or null when it is
// invalid.
using PrefabLoader = std::function<PrefabRef(const std::string& path, const nlohmann::json& document)>;
void RegisterPrefabLoader(const std::string& prefix, PrefabLoader loader);
void ClearPrefabLoaders();

// The template for a path, loaded once and kept; null when missing, malformed or refused by its loader.
PrefabRef LoadPrefab(const std::string& path);
void ClearCache();

}  // namespace zx::Resources
