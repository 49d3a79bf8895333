#include "app/automation/BoardCommands.h"

#include "app/automation/ScreenTargets.h"
#include "core/Log.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

// The screen point at the centre of the button named by argument `arg`, or nothing when the board has no
// such button.
bool ButtonPoint(const ScriptLine& line, Vector2& screen, size_t arg = 0) {
    int index = line.Integer(arg);
    std::optional<Vector2> point = BoardButtonScreenPoint(index);
    if (!point) {
        Log::Info("script line " + std::to_string(line.number) + ": no board button " +
                  std::to_string(index));
        return false;
    }
    screen = *point;
    return true;
}

// A finger put down on, or moved onto, the button: whatever is in front of it there gets the event.
void PointerAtButton(ScriptContext& context, const ScriptLine& line, PointerAction::Kind kind) {
    Vector2 screen;
    if (!ButtonPoint(line, screen)) {
        context.RunFrames(1);
        return;
    }
    context.Pointer(kind, screen);
}

// A swipe faster than the frame rate: moves onto each named button in turn, all within one frame.
void DragButtons(ScriptContext& context, const ScriptLine& line) {
    for (size_t i = 0; i < line.args.size(); ++i) {
        Vector2 screen;
        if (ButtonPoint(line, screen, i)) {
            Engine::Get().GetInput().Queue({PointerAction::Kind::Move, screen});
        }
    }
    context.RunFrames(1);
}

// The finger lifted where it last was; the release reaches the element the press began on.
void Release(ScriptContext& context, const ScriptLine&) {
    context.Pointer(PointerAction::Kind::Up, Engine::Get().GetInput().Position());
}

}  // namespace

void AddBoardCommands(CommandSet& commands) {
    commands.Add("press-button", {{ArgKind::Integer}}, [](ScriptContext& c, const ScriptLine& l) {
        PointerAtButton(c, l, PointerAction::Kind::Down);
    });
    commands.Add("enter-button", {{ArgKind::Integer}}, [](ScriptContext& c, const ScriptLine& l) {
        PointerAtButton(c, l, PointerAction::Kind::Move);
    });
    commands.Add("drag-buttons",
                 {{ArgKind::Integer, ArgKind::Integer, ArgKind::Integer, ArgKind::Integer}, {}, 3},
                 DragButtons);
    commands.Add("release", {}, Release);
}

}  // namespace zx
