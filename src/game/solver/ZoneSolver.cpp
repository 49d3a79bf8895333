#include "game/solver/ZoneSolver.h"

#include <memory>

#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"

namespace zx {
namespace {

Vector2 SnapPoint(const ChaseLevel& level, int pillar) {
    const Pillar* at = level.lstPillar[size_t(pillar)].Get();
    const GameObject* snap = at ? at->posSnap.Get() : nullptr;
    return snap ? snap->transform.Position().XY() : Vector2();
}

// Press on the head, move the finger onto the pillar, hold a frame for the trigger to see it, let go.
void DragHead(Engine& engine, const RopeHead& head, Vector2 to, double frame) {
    Camera& camera = engine.MainCamera();
    Input& input = engine.GetInput();
    input.Queue({PointerAction::Kind::Down, camera.WorldToScreenPoint(head.transform().Position())});
    engine.Step(frame);
    input.Queue({PointerAction::Kind::Move, camera.WorldToScreenPoint(Vector3(to))});
    engine.Step(frame);
    engine.Step(frame);
    input.Queue({PointerAction::Kind::Up, camera.WorldToScreenPoint(Vector3(to))});
    engine.Step(frame);
}

}  // namespace

int ZoneSolution::Wins() const {
    int wins = 0;
    for (const ZoneRun& run : runs) {
        wins += run.end == ZoneEnd::Won ? 1 : 0;
    }
    return wins;
}

int ZoneSolution::Losses() const {
    return int(runs.size()) - Wins();
}

std::optional<ZoneRun> ZoneSolution::Best() const {
    std::optional<ZoneRun> best;
    for (const ZoneRun& run : runs) {
        if (run.end == ZoneEnd::Won && (!best || run.heroArmy > best->heroArmy)) {
            best = run;
        }
    }
    return best;
}

const ZoneRun* ZoneSolution::Find(ZonePlacement placement) const {
    for (const ZoneRun& run : runs) {
        if (run.placement == placement ||
            (run.placement.head1 == placement.head2 && run.placement.head2 == placement.head1)) {
            return &run;
        }
    }
    return nullptr;
}

ZoneRun ZoneSolver::Play(const ZoneLevelData& level, ZonePlacement placement, double frame) {
    ZoneRun run;
    run.placement = placement;
    auto engine = std::make_unique<Engine>();
    Camera& camera = engine->MainCamera();
    camera.position = {0, 0, -10};
    camera.orthographicSize = 5;
    Instantiate(ZoneLevelFile::MakePrefab("ZoneLevel", level));
    engine->Step(frame);
    ChaseLevel* mode = ChaseLevel::Ins;
    if (!mode || mode->lstHead.size() != 2 || placement.head1 < 0 || placement.head2 < 0 ||
        size_t(placement.head1) >= mode->lstPillar.size() ||
        size_t(placement.head2) >= mode->lstPillar.size()) {
        return run;
    }
    Ref<ChaseLevel> alive(mode);
    const int pillars[2] = {placement.head1, placement.head2};
    for (int i = 0; i < 2 && alive; ++i) {
        if (const RopeHead* head = alive->lstHead[size_t(i)].Get()) {
            DragHead(*engine, *head, SnapPoint(*alive, pillars[i]), frame);
        }
    }
    for (double t = 0; alive && alive->result == ChaseLevel::Result::Playing && t < kMaxSeconds; t += frame) {
        engine->Step(frame);
        run.seconds = t + frame;
    }
    if (alive) {
        run.heroArmy = alive->heroArmy;
        if (alive->result == ChaseLevel::Result::Won) {
            run.end = ZoneEnd::Won;
        } else if (alive->result == ChaseLevel::Result::Lost) {
            run.end = ZoneEnd::Lost;
        }
    }
    return run;
}

ZoneSolution ZoneSolver::Solve(const ZoneLevelData& level) {
    ZoneSolution solution;
    int count = int(level.pillars.size());
    for (int a = 0; a < count; ++a) {
        for (int b = a; b < count; ++b) {
            solution.runs.push_back(Play(level, {a, b}));
        }
    }
    return solution;
}

}  // namespace zx
