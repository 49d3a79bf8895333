// Reads, checks and runs a script against a game session.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/automation/CommandSet.h"

namespace zx {

class GameSession;

// Reads and checks the whole file: a bad line is reported with its number and nothing runs.
std::optional<std::vector<ScriptLine>> LoadScript(const std::string& path, const CommandSet& commands);

// Runs the lines in order until the end, `quit`, or the game asks to quit.
void RunScript(GameSession& session, const std::vector<ScriptLine>& lines, const CommandSet& commands);

}  // namespace zx
