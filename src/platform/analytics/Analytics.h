// The two analytics destinations: the analytics service (events with parameters) and the engine's own
// (custom events by name). Every event is handed to the recorders the front end installs.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zx::Analytics {

struct Record {
    double t = 0;      // real seconds since start (the game clock stands still under a full-screen ad)
    std::string dest;  // "analytics" or "engine"
    std::string name;
    nlohmann::json params = nlohmann::json::object();
};

void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
void CustomEvent(const std::string& name);

// Appends every event as one JSON line to this file (kept open); empty path stops.
bool AppendToFile(const std::string& path);
// AppendToFile for a log kept across launches: a file already past `maxBytes` first moves to
// "<stem>.1<ext>" (replacing the one before), so the log never holds more than about twice that.
bool AppendToRotatedFile(const std::string& path, std::uintmax_t maxBytes);
void AddRecorder(std::function<void(const Record&)> recorder);
void ClearRecorders();
// An event could not be written to a file of AppendToFile since the last ClearRecorders.
bool WriteFailed();

// Every event since the last Clear, for tests and the state dump.
const std::vector<Record>& History();
void ClearHistory();

nlohmann::json ToJson(const Record& record);

}  // namespace zx::Analytics
