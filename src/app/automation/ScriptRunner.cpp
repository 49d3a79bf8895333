#include "app/automation/ScriptRunner.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/recording/SessionRecorder.h"
#include "core/Log.h"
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

namespace {

// Commands that act on the services themselves, not through anything a player does: a recording holds
// the frames they run but not the act.
bool ActsBesideThePlayer(const ScriptLine& line) {
    if (line.verb == "promo" || line.verb == "daily") {
        return line.args.empty() || (line.args[0] != "wait" && line.args[0] != "wait-fetch");
    }
    return line.verb == "store" || line.verb == "review";
}

}  // namespace

void RunScript(GameSession& session, const std::vector<ScriptLine>& lines, const CommandSet& commands) {
    ScriptContext context(session);
    for (const ScriptLine& line : lines) {
        if (SessionRecorder::Active() && ActsBesideThePlayer(line)) {
            Log::Info("script line " + std::to_string(line.number) + ": '" + line.verb +
                      "' is no player's input; the recording of this run will not repeat it");
        }
        (*commands.Find(line.verb))(context, line);
        if (context.QuitRequested() || Application::QuitRequested()) {
            break;
        }
    }
}

}  // namespace zx
