/*
 * Registers the script commands that play a recording back: frames of a given length, pointer
 * events, focus and screen size changes, the end of loading and web answers. The frame handler
 * advances the session, while the others set state or queue input without asking for a frame
 * themselves, so the order of the lines decides which frame meets which input.
 */
#include "app/automation/RecordingCommands.h"

#include "app/GameSession.h"
#include "app/LoadingScene.h"
#include "app/recording/RecordingHeader.h"
#include "app/recording/WebRecording.h"
#include "core/Log.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

void Frame(ScriptContext& context, const ScriptLine& line) {
    // Once a quit is requested, the remaining frame lines do nothing.
    if (!Application::QuitRequested()) {
        context.Session().Frame(line.Number(0));
    }
}

void Pointer(ScriptContext&, const ScriptLine& line) {
    const std::string& kind = line.args[0];
    Vector3 world{float(line.Number(1)), float(line.Number(2)), 0};
    Engine& engine = Engine::Get();
    // Converted with the camera as it stands now, so lines that change the view or the screen size
    // have to come before the pointer lines that rely on them.
    Vector2 screen = engine.MainCamera().WorldToScreenPoint(world);
    PointerAction::Kind action = kind == "down"   ? PointerAction::Kind::Down
                                 : kind == "move" ? PointerAction::Kind::Move
                                                  : PointerAction::Kind::Up;
    engine.GetInput().Queue({action, screen});
}

void WebAnswer(ScriptContext&, const ScriptLine& line) {
    // The false turns parse exceptions off: broken text gives a discarded value, which is_object()
    // then rejects.
    nlohmann::json answer = nlohmann::json::parse(line.args[0], nullptr, false);
    WebAnswerReplay* replay = WebAnswerReplay::Active();
    if (!answer.is_object() || !replay) {
        Log::Info("script line " + std::to_string(line.number) +
                  (replay ? ": the web answer is not a JSON object" : ": no replay to answer"));
        return;
    }
    replay->Deliver(answer);
}

}  // namespace

void AddRecordingCommands(CommandSet& commands) {
    AddRecordingHeaderCommands(commands);
    commands.Add("frame", {{ArgKind::Seconds}}, Frame);
    commands.Add("pointer", {{ArgKind::Word, ArgKind::Number, ArgKind::Number}, {"down", "move", "up"}},
                 Pointer);
    commands.Add("focus-change", {{ArgKind::Word}, {"lost", "gained"}},
                 [](ScriptContext&, const ScriptLine& l) { Application::SetFocus(l.args[0] == "gained"); });
    commands.Add("screen", {{ArgKind::Integer, ArgKind::Integer}}, [](ScriptContext&, const ScriptLine& l) {
        // What the window's letterboxed viewport measured: the screen and world points of the pointer meet
        // as they did.
        if (l.Integer(0) > 0 && l.Integer(1) > 0) {
            // Both sides are set together or not at all; a zero or negative one leaves the old
            // size in place.
            Screen::width = l.Integer(0);
            Screen::height = l.Integer(1);
        }
    });
    commands.Add("loading-done", {}, [](ScriptContext&, const ScriptLine&) { ReleaseLoadingScreen(); });
    commands.Add("web-answer", {{ArgKind::Rest}}, WebAnswer);
}

}  // namespace zx
