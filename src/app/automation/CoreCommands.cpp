#include <cstdlib>
#include <stdexcept>

#include "app/GameSession.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScreenTargets.h"
#include "app/recording/SessionRecorder.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/canvas/Camera.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

// Exit status of the `crash` command: the process ends as if killed, nothing is saved.
constexpr int kCrashExitCode = 3;

// `click NAME` presses and releases in two frames; `click NAME down|up` (what a recording holds) only
// queues the press or the release for the next frame.
void Click(ScriptContext& context, const ScriptLine& line) {
    const std::string& name = line.args[0];
    bool half = line.args.size() > 1;
    if (half && line.args[1] != "down" && line.args[1] != "up") {
        Log::Info("script line " + std::to_string(line.number) + ": click takes down or up, not '" +
                  line.args[1] + "'");
        return;
    }
    std::optional<Vector2> at = ButtonScreenPoint(name);
    if (!at) {
        Log::Info("script line " + std::to_string(line.number) + ": no button '" + name + "' on screen");
        if (!half) {
            context.RunFrames(1);
        }
        return;
    }
    if (half) {
        auto kind = line.args[1] == "down" ? PointerAction::Kind::Down : PointerAction::Kind::Up;
        Engine::Get().GetInput().Queue({kind, *at});
        return;
    }
    context.ClickScreen(*at);
}

void AdvanceClock(ScriptContext&, const ScriptLine& line) {
    Clock::Advance(line.Number(0));
    if (SessionRecorder* recorder = SessionRecorder::Active()) {
        recorder->Note("advance-clock " + line.args[0]);
    }
}

void Tap(ScriptContext& context, const ScriptLine& line) {
    // The arguments are world coordinates on the plane z = 0, and the main camera's current view
    // decides which screen point they hit.
    Vector3 world{float(line.Number(0)), float(line.Number(1)), 0};
    context.ClickScreen(Engine::Get().MainCamera().WorldToScreenPoint(world));
}

}  // namespace

void AddCoreCommands(CommandSet& commands) {
    commands.Add("wait", {{ArgKind::Seconds}},
                 [](ScriptContext& c, const ScriptLine& l) { c.RunFor(l.Number(0)); });
    commands.Add("advance-clock", {{ArgKind::Number}}, AdvanceClock);
    commands.Add("focus", {{ArgKind::Word}, {"lost", "gained"}}, [](ScriptContext& c, const ScriptLine& l) {
        Application::SetFocus(l.args[0] == "gained");
        c.RunFrames(1);
    });
    commands.Add("click", {{ArgKind::Word, ArgKind::Word}, {}, 1}, Click);
    commands.Add("tap", {{ArgKind::Number, ArgKind::Number}}, Tap);
    commands.Add("quit", {}, [](ScriptContext& c, const ScriptLine&) { c.Quit(); });
    // `crash` ends as if killed; `crash abort` and `crash exception` die the ways a crash report is for.
    commands.Add("crash", {{ArgKind::Word}, {"abort", "exception"}, 1},
                 [](ScriptContext&, const ScriptLine& l) {
                     if (l.args.empty()) {
                         std::_Exit(kCrashExitCode);
                     }
                     if (l.args[0] == "abort") {
                         std::abort();
                     }
                     throw std::runtime_error("crash exception on script line " + std::to_string(l.number));
                 });
}

}  // namespace zx
