#include "platform/device/DeviceSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace zx::DeviceSettings {
namespace {

// The settings file is small; anything larger is not ours.
constexpr std::streamoff kMaxBytes = 1 << 20;

void WrongType(const std::string& name) {
    Log::Info("settings: " + name + " has the wrong type; default kept");
}

}  // namespace

std::string Path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) {
        return std::string(config) + "/zorvex/settings.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/zorvex/settings.json";
}

nlohmann::json Load() {
    return Load(Path());
}

nlohmann::json Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nlohmann::json::object();
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || size > kMaxBytes) {
        Log::Info("settings: " + path + " is too large; defaults used");
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        Log::Info("settings: " + path + " is not a JSON object; defaults used");
        return nlohmann::json::object();
    }
    return settings;
}

nlohmann::json Section(const nlohmann::json& settings, const std::string& name) {
    auto it = settings.find(name);
    if (it == settings.end()) {
        return nlohmann::json::object();
    }
    if (!it->is_object()) {
        WrongType(name);
        return nlohmann::json::object();
    }
    return *it;
}

bool GetBool(const nlohmann::json& section, const std::string& name, bool fallback) {
    auto it = section.find(name);
    if (it == section.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        WrongType(name);
        return fallback;
    }
    return it->get<bool>();
}

double GetNumber(const nlohmann::json& section, const std::string& name, double fallback) {
    auto it = section.find(name);
    if (it == section.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        WrongType(name);
        return fallback;
    }
    return it->get<double>();
}

std::string GetText(const nlohmann::json& section, const std::string& name, const std::string& fallback) {
    auto it = section.find(name);
    if (it == section.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        WrongType(name);
        return fallback;
    }
    return it->get<std::string>();
}

}  // namespace zx::DeviceSettings
