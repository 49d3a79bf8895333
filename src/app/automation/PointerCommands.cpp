/*
 * Adds the press and drag commands. Each turns a world point into a screen point and queues a
 * single pointer event for one frame. No lift is sent, so the finger stays down between commands.
 */
#include "app/automation/PointerCommands.h"

#include "engine/canvas/Camera.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

// Converts with the camera as it stands now, so the same world point can give another screen point
// after the camera has moved.
Vector2 ScreenOf(const ScriptLine& line) {
    Vector3 world{float(line.Number(0)), float(line.Number(1)), 0};
    return Engine::Get().MainCamera().WorldToScreenPoint(world);
}

}  // namespace

void AddPointerCommands(CommandSet& commands) {
    commands.Add("press", {{ArgKind::Number, ArgKind::Number}}, [](ScriptContext& c, const ScriptLine& l) {
        c.Pointer(PointerAction::Kind::Down, ScreenOf(l));
    });
    commands.Add("drag", {{ArgKind::Number, ArgKind::Number}}, [](ScriptContext& c, const ScriptLine& l) {
        c.Pointer(PointerAction::Kind::Move, ScreenOf(l));
    });
}

}  // namespace zx
