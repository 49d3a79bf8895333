#include "app/automation/PrototypeCommands.h"

#include "core/Log.h"
#include "engine/canvas/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "prototype/DrawLineRender.h"
#include "prototype/PrototypeMap.h"

namespace zx {
namespace {

// Taps the middle of the road's collider through the real input path, so a tap the unit would refuse
// (a road away from it, a move under way) is refused here too.
void TapRoad(ScriptContext& context, const ScriptLine& line) {
    Vector2 screen;
    if (!RoadScreenPoint(line.Integer(0), screen)) {
        Log::Info("script line " + std::to_string(line.number) + ": no road " +
                  std::to_string(line.Integer(0)));
        context.RunFrames(1);
        return;
    }
    context.ClickScreen(screen);
}

}  // namespace

bool RoadScreenPoint(int index, Vector2& screen) {
    PrototypeMap* map = PrototypeMap::Ins;
    if (!map || index < 0 || static_cast<size_t>(index) >= map->roads.size() || !map->roads[index]) {
        return false;
    }
    GameObject* collider = map->roads[index]->ColliderObject().Get();
    Vector2 middle = collider ? collider->GetComponent<Collider2D>()->Center()
                              : (map->roads[index]->startPos + map->roads[index]->endPos) * 0.5f;
    screen = Engine::Get().MainCamera().WorldToScreenPoint(Vector3(middle));
    return true;
}

void AddPrototypeCommands(CommandSet& commands) {
    commands.Add("tap-road", {{ArgKind::Integer}}, TapRoad);
}

}  // namespace zx
