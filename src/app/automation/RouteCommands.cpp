#include "app/automation/RouteCommands.h"

#include "core/Log.h"
#include "engine/canvas/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/route/LevelController.h"
#include "game/route/PointCs.h"

namespace zx {
namespace {

// Taps the centre of the point's touch area through the real input path, so a tap a player could not
// make (area off, covered by a screen) does nothing here either.
void TapPoint(ScriptContext& context, const ScriptLine& line) {
    int index = line.Integer(0);
    LevelController* level = LevelController::Ins;
    PointCs* point = nullptr;
    if (level && index >= 0 && static_cast<size_t>(index) < level->lstPointAll.size()) {
        point = level->lstPointAll[static_cast<size_t>(index)].Get();
    }
    if (!point) {
        Log::Info("script line " + std::to_string(line.number) + ": no route point " + std::to_string(index));
        context.RunFrames(1);
        return;
    }
    auto* area = point->gameObject->GetComponent<Collider2D>();
    Vector3 world = area ? Vector3(area->Center()) : point->transform().Position();
    context.ClickScreen(Engine::Get().MainCamera().WorldToScreenPoint(world));
}

}  // namespace

void AddRouteCommands(CommandSet& commands) {
    commands.Add("tap-point", {{ArgKind::Integer}}, TapPoint);
}

}  // namespace zx
