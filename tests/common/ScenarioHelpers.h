// Script pieces and analytics readers shared by the scenario tests that run the real binary.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/common/RunZorvex.h"

namespace zx::test {

// The after-load interstitial comes up half a second after launch; closing one that is not there does
// nothing.
inline constexpr const char* kLaunch =
    "wait 1\n"
    "ad close\n"
    "wait 0.5\n";

// Launch, then Play: the level in the store's "Level" starts.
inline constexpr const char* kLaunchAndPlay =
    "wait 1\n"
    "ad close\n"
    "wait 0.5\n"
    "click BtnStart\n"
    "wait 0.5\n";

// The first board level, as if every level before it was won.
inline const std::vector<std::string> kFirstBoard = {"--pref", "Level=21", "--pref", "LevelMax=21"};

// From the main menu, level 1: beat the enemy of 3 with 5, then the boss of 7 with 8.
inline constexpr const char* kWinLevel1 =
    "click BtnStart\n"
    "wait 1\n"
    "tap-point 1\n"
    "wait 6\n"
    "tap-point 2\n"
    "wait 10\n";

// Whether two canvas rectangles of the state dump, [left, bottom, right, top], cover each other; rectangles
// that only touch do not.
inline bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
    return a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
           a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
}

// The analytics events of a run, names and times, in the order they were sent.
inline std::vector<std::pair<std::string, double>> AnalyticsEvents(const RunResult& run) {
    std::vector<std::pair<std::string, double>> events;
    for (const auto& event : run.events) {
        if (event.value("dest", "") == "analytics") {
            events.emplace_back(event.value("name", ""), event.value("t", 0.0));
        }
    }
    return events;
}

inline int CountEvent(const RunResult& run, const std::string& name) {
    int count = 0;
    for (const auto& [event, t] : AnalyticsEvents(run)) {
        count += event == name;
    }
    return count;
}

// When the event was first sent; -1 when it never was.
inline double EventTime(const RunResult& run, const std::string& name) {
    for (const auto& [event, t] : AnalyticsEvents(run)) {
        if (event == name) {
            return t;
        }
    }
    return -1;
}

}  // namespace zx::test
