// What a replay must give back of a recorded session: its state dump without the members the dump itself
// names as real time or as one front end's own, and its analytics events in order.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"

namespace zx::test {

inline void EraseMember(nlohmann::json& state, const std::string& dotted) {
    size_t dot = dotted.find('.');
    if (dot == std::string::npos) {
        state.erase(dotted);
    } else if (state.contains(dotted.substr(0, dot)) && state[dotted.substr(0, dot)].is_object()) {
        state[dotted.substr(0, dot)].erase(dotted.substr(dot + 1));
    }
}

// The dump as a replay must repeat it. The promotion cache lies in each run's own data folder: only its
// name inside it is compared.
inline nlohmann::json Replayable(nlohmann::json state) {
    if (!state.is_object()) {
        return state;
    }
    for (const char* list : {"realTimeFields", "frontEndFields"}) {
        for (const auto& member : state.value(list, nlohmann::json::array())) {
            EraseMember(state, member.get<std::string>());
        }
    }
    if (state.contains("promo") && state["promo"].contains("cacheFolder") &&
        state["promo"]["cacheFolder"].is_string()) {
        std::string folder = state["promo"]["cacheFolder"];
        state["promo"]["cacheFolder"] = std::filesystem::path(folder).filename().string();
    }
    return state;
}

inline std::vector<nlohmann::json> EventLines(const std::string& text) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            events.push_back(nlohmann::json::parse(line, nullptr, false));
        }
    }
    return events;
}

// The members whose values differ, one per line, for a failure message.
inline std::string Differences(const nlohmann::json& expected, const nlohmann::json& actual) {
    std::string out;
    for (const auto& change : nlohmann::json::diff(expected, actual)) {
        out += change.dump().substr(0, 300) + "\n";
    }
    return out;
}

}  // namespace zx::test
