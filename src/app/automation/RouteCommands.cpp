#include "app/automation/RouteCommands.h"

#include "app/automation/ScreenTargets.h"
#include "core/Log.h"

namespace zx {
namespace {

// Taps the centre of the point's touch area through the real input path, so a tap a player could not
// make (area off, covered by a screen) does nothing here either.
void TapPoint(ScriptContext& context, const ScriptLine& line) {
    int index = line.Integer(0);
    std::optional<Vector2> at = RoutePointScreenPoint(index);
    if (!at) {
        Log::Info("script line " + std::to_string(line.number) + ": no route point " + std::to_string(index));
        context.RunFrames(1);
        return;
    }
    context.ClickScreen(*at);
}

}  // namespace

void AddRouteCommands(CommandSet& commands) {
    commands.Add("tap-point", {{ArgKind::Integer}}, TapPoint);
}

}  // namespace zx
