#include "core/json/JsonLimits.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace zx {

bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::optional<std::map<std::string, std::string>> ParseStringMap(const std::string& text) {
    if (!JsonNestingWithin(text, 16)) {
        return std::nullopt;
    }
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            Log::Info("remote values: " + key + " is not a string; left out");
        }
    }
    return values;
}

}  // namespace zx
