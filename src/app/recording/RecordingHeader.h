// The first lines of a session recording: what the run started from, so that its replay starts the same.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/RunOptions.h"
#include "app/automation/Script.h"
#include "core/Prefs.h"

namespace zx {

struct RecordingStart {
    std::string version;
    uint64_t seed = 0;
    std::string clock;  // the wall clock at the start, ISO 8601 round trip with the local offset
    int screenWidth = 0;
    int screenHeight = 0;
    std::string scene;  // the first scene, when not the usual one
    bool loadingReadAhead = false;
    nlohmann::json settings;
    std::vector<std::pair<std::string, Prefs::Value>> prefs;
};

std::string RecordingHeaderText(const RecordingStart& start);

// A value written on one script line: JSON whose '#' (only ever inside its strings) is escaped, since the
// script reads '#' as the start of a comment.
std::string OneLineJson(const nlohmann::json& value);

// Takes the header of a recording into the options of its replay. False when the script is not a recording
// (it has no `recording` line before its first frame).
bool ApplyRecordingHeader(const std::vector<ScriptLine>& lines, RunOptions& options);

// The header commands, which do nothing when the script runs: their work was done before it started.
class CommandSet;
void AddRecordingHeaderCommands(CommandSet& commands);

}  // namespace zx
