// Packaged resources by path under data/: JSON documents and templates made from them by registered loaders.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonReader.h"
#include "engine/scene/Prefab.h"

namespace zx::Resources {

// Packaged files are small; a larger or deeper one is refused before the parser builds it (the parsed tree
// is copied and printed recursively).
inline constexpr size_t kMaxJsonBytes = 1 << 20;
inline constexpr int kMaxJsonDepth = json::kMaxDepth;

// "Map/Level7" reads data/Map/Level7.json. A missing or malformed file is a log line and nullopt.
std::optional<nlohmann::json> LoadJson(const std::string& path);
// The document in text, read as LoadJson reads a file's text; `file` names it in the log line of a fault.
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file);

// A loader turns the document of a path that starts with `prefix` into a template, or null when it is
// invalid.
using PrefabLoader = std::function<PrefabRef(const std::string& path, const nlohmann::json& document)>;
void RegisterPrefabLoader(const std::string& prefix, PrefabLoader loader);
void ClearPrefabLoaders();

// The template for a path, loaded once and kept; null when missing, malformed or refused by its loader.
PrefabRef LoadPrefab(const std::string& path);
void ClearCache();

}  // namespace zx::Resources
