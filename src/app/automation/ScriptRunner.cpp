/*
 * Loads a script from disk into checked lines and then runs them one by one against a session.
 * Both steps must get the same CommandSet: RunScript dereferences the lookup of each verb without
 * a test, relying on LoadScript having accepted it.
 */
#include "app/automation/ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "engine/scene/Application.h"

namespace zx {

std::optional<std::vector<ScriptLine>> LoadScript(const std::string& path, const CommandSet& commands) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseScript(text.str(), commands.Table());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error->line, error->message.c_str());
        return std::nullopt;
    }
    return std::get<std::vector<ScriptLine>>(std::move(parsed));
}

void RunScript(GameSession& session, const std::vector<ScriptLine>& lines, const CommandSet& commands) {
    // One context serves the whole script, so what a command leaves in it is there for the next.
    ScriptContext context(session);
    for (const ScriptLine& line : lines) {
        (*commands.Find(line.verb))(context, line);
        // Tested after each command, so the line that asks to quit still finishes.
        if (context.QuitRequested() || Application::QuitRequested()) {
            break;
        }
    }
}

}  // namespace zx
