// What the command line asks of a run, for both the window and the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zx {

struct RunOptions {
    bool headless = false;
    std::string dataDir;  // empty: the default user data folder
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string clock;  // ISO 8601 start of the wall clock; empty: now
    double fixedDt = 1.0 / 60.0;
    std::vector<std::pair<std::string, std::string>> prefs;  // integer when the value is an integer literal
    std::vector<std::pair<std::string, std::string>> prefTexts;  // always text
    std::vector<std::pair<std::string, float>> prefFloats;       // from a recording's header
    std::string script;
    std::string record;   // write the session to this file as a script that replays it
    bool report = false;  // print the newest crash report's path and exit
    // A replay of a recording: its header gave the seed, clock, preferences, screen and settings.
    bool replay = false;
    std::optional<std::pair<int, int>> recordedScreen;
    std::optional<std::string> recordedSettings;
    std::optional<bool> recordedReadAhead;  // whether the loading screen read ahead  // the settings file's
                                            // object, as JSON text
    std::string events;
    std::string state;
    std::string log;
    std::optional<std::string> autoplay;  // "" for every level, or "FROM-TO"
    std::string scene;                    // start in this scene instead of the home scene
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // headless runs then lay the screens out for that window
    std::string screenshot;
    double seconds = 10;  // how long a headless run without a script lasts
    bool remind = false;  // show one reminder and exit (what the reminder timers run)
    std::string remindTitle;
    std::string remindMessage;
    bool removeReminders = false;  // stop and delete the reminder timers, then exit
};

// Parses argv; returns the exit code to stop with (0 after --help, 2 on bad arguments) or nullopt to run.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

}  // namespace zx
