/*
 * Serves JSON documents and the templates built from them, with loaders and finished templates
 * held in one process-wide registry. LoadPrefab looks in the cache, picks a loader, reads the file
 * through LoadJson, which passes its text to ParseJson, and keeps what the loader returns. A
 * loader must be registered before a path it serves is first asked for. Reading and parsing faults
 * are logged here and come back as null or nullopt.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <map>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"

namespace zx::Resources {
namespace {

struct Registry {
    std::map<std::string, PrefabLoader> loaders;
    std::map<std::string, PrefabRef> cache;
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

std::optional<nlohmann::json> LoadJson(const std::string& path) {
    std::string file = DataPath(path + ".json");
    if (file.empty()) {
        Log::Error("resource path refused: " + path);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("resource not found: " + file);
        return std::nullopt;
    }
    // One byte more than the limit is asked for, so an oversized file arrives as kMaxJsonBytes + 1
    // characters and ParseJson refuses it without the rest being read.
    std::string text(kMaxJsonBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return ParseJson(text, file);
}

std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
    if (text.size() > kMaxJsonBytes) {
        Log::Error("resource is larger than " + std::to_string(kMaxJsonBytes) + " bytes: " + file);
        return std::nullopt;
    }
    json::ParseResult parsed = json::Parse(text, kMaxJsonDepth);
    if (!parsed.Ok()) {
        Log::Error("resource " + file + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

void RegisterPrefabLoader(const std::string& prefix, PrefabLoader loader) {
    State().loaders[prefix] = std::move(loader);
}

void ClearPrefabLoaders() {
    State().loaders.clear();
    // Templates go with the loaders that made them; otherwise LoadPrefab would still return one
    // whose loader is gone.
    State().cache.clear();
}

PrefabRef LoadPrefab(const std::string& path) {
    Registry& registry = State();
    if (auto cached = registry.cache.find(path); cached != registry.cache.end()) {
        return cached->second;
    }
    const PrefabLoader* loader = nullptr;
    size_t longest = 0;
    for (const auto& [prefix, candidate] : registry.loaders) {
        // The longest matching prefix wins: for "Mode3/7", "Mode3/" beats "Mode". The >= lets an
        // empty prefix, of length 0, match as a fallback.
        if (path.rfind(prefix, 0) == 0 && prefix.size() >= longest) {
            loader = &candidate;
            longest = prefix.size();
        }
    }
    if (!loader) {
        Log::Error("no template loader for " + path);
        return nullptr;
    }
    std::optional<nlohmann::json> document = LoadJson(path);
    if (!document) {
        return nullptr;
    }
    PrefabRef prefab = (*loader)(path, *document);
    // A null result is not kept, so the next call for the path reads the file again.
    if (prefab) {
        registry.cache[path] = prefab;
    }
    return prefab;
}

void ClearCache() {
    State().cache.clear();
}

}  // namespace zx::Resources
