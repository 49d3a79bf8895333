#include "app/automation/ScriptRunner.h"

#include <cstdio>

#include "app/GameSession.h"
#include "core/RegularFile.h"
#include "engine/scene/Application.h"

namespace zx {
namespace {

// Far longer than any script a person writes; a pipe or a device never ends.
constexpr size_t kLongestScript = 4u << 20;

}  // namespace

std::optional<std::vector<ScriptLine>> LoadScript(const std::string& path, const CommandSet& commands) {
    std::string problem;
    std::optional<std::string> text = ReadRegularFile(path, kLongestScript, problem, true);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the script: it %s\n", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    auto parsed = ParseScript(*text, commands.Table());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error->line, error->message.c_str());
        return std::nullopt;
    }
    return std::get<std::vector<ScriptLine>>(std::move(parsed));
}

void RunScript(GameSession& session, const std::vector<ScriptLine>& lines, const CommandSet& commands) {
    ScriptContext context(session);
    for (const ScriptLine& line : lines) {
        (*commands.Find(line.verb))(context, line);
        if (context.QuitRequested() || Application::QuitRequested()) {
            break;
        }
    }
}

}  // namespace zx
