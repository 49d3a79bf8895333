/*
 * Loads the whole script as text, parses it against the command table, then passes each line to
 * the handler found for its verb, with one context shared by them all.
 */
#include "app/ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "platform/Application.h"

namespace zx {

int RunScriptFile(GameSession& session, const std::string& path, const CommandSet& commands) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseScript(text.str(), commands.Table());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error->line, error->message.c_str());
        return 2;
    }
    ScriptContext context(session);
    for (const ScriptLine& line : std::get<std::vector<ScriptLine>>(parsed)) {
        (*commands.Find(line.verb))(context, line);
        // Tested after each command, so the one that asks to quit still completes, and stopping
        // early still returns 0.
        if (context.QuitRequested() || Application::QuitRequested()) {
            break;
        }
    }
    return 0;
}

}  // namespace zx
