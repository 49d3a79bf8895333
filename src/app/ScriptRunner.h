// Runs a checked script against a game session, line by line.
#pragma once

#include <string>

#include "app/CommandSet.h"

namespace zx {

class GameSession;

// Reads and checks the whole file first: a bad line stops the run before anything happens (exit code 2).
// Returns the process exit code.
int RunScriptFile(GameSession& session, const std::string& path, const CommandSet& commands);

}  // namespace zx
