// The player's settings file for this machine: $XDG_CONFIG_HOME/zorvex/settings.json, else
// ~/.config/zorvex/settings.json. Services read their own sections from it.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zx::DeviceSettings {

std::string Path();
// The file's top object; an empty object when the file is missing, and also (with a log line) when it is
// not a regular file, cannot be read, is too large or too deeply nested, or is not a JSON object.
// Load() reads the file at Path() once a launch (again only when Path() changes) and hands out copies.
nlohmann::json Load();
// A replay reads the settings its recording started from in place of this machine's file; nullopt ends it.
void Override(std::optional<nlohmann::json> settings);
nlohmann::json Load(const std::string& path);
// A member that is an object, else an empty object; valid as long as settings.
const nlohmann::json& Section(const nlohmann::json& settings, const std::string& name);

// Typed reads of a member; the fallback when it is missing, and also (logged) when it is of another type or
// outside [low, high].
bool GetBool(const nlohmann::json& section, const std::string& name, bool fallback);
double GetNumber(const nlohmann::json& section, const std::string& name, double fallback,
                 double low = -std::numeric_limits<double>::max(),
                 double high = std::numeric_limits<double>::max());
std::string GetText(const nlohmann::json& section, const std::string& name, const std::string& fallback);

}  // namespace zx::DeviceSettings
