/*
 * Plays a chase level in a fresh engine with queued pointer events and reads the outcome from
 * ChaseLevel. Solve goes through the pillar pairs, PlayAtPersonPaces repeats a pair at the paces
 * from PersonPaces, and Play runs one of these to a result or the time limit. The ZoneSolution
 * methods then count, rank and look up the collected runs.
 */
#include "game/solver/ZoneSolver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"

namespace zx {
namespace {

// The index must already be in range, which Play checks; a pillar or snap object that is gone
// gives a default Vector2.
Vector2 SnapPoint(const ChaseLevel& level, int pillar) {
    const Pillar* at = level.lstPillar[size_t(pillar)].Get();
    const GameObject* snap = at ? at->posSnap.Get() : nullptr;
    return snap ? snap->transform.Position().XY() : Vector2();
}

// Press on the head, slide the finger to the pillar over `seconds` one frame at a time, hold a frame for the
// trigger to see it, let go.
void DragHead(Engine& engine, const RopeHead& head, Vector2 to, double seconds, double frame) {
    Camera& camera = engine.MainCamera();
    Input& input = engine.GetInput();
    Vector2 from = head.transform().Position().XY();
    input.Queue({PointerAction::Kind::Down, camera.WorldToScreenPoint(Vector3(from))});
    engine.Step(frame);
    // At least one move is made even for a zero duration. At 1/60 s a frame, 0.5 s gives 30 moves,
    // and the last has i equal to steps, so it lands on the target itself.
    int steps = std::max(1, int(std::ceil(seconds / frame)));
    for (int i = 1; i <= steps; ++i) {
        Vector2 at = from + (to - from) * (float(i) / float(steps));
        input.Queue({PointerAction::Kind::Move, camera.WorldToScreenPoint(Vector3(at))});
        engine.Step(frame);
    }
    engine.Step(frame);
    input.Queue({PointerAction::Kind::Up, camera.WorldToScreenPoint(Vector3(to))});
    engine.Step(frame);
}

void Pause(Engine& engine, double seconds, double frame) {
    for (double t = 0; t < seconds; t += frame) {
        engine.Step(frame);
    }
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
    // Undecided runs fall in here too, so Wins() and Losses() add up to the number of runs.
    return int(runs.size()) - Wins();
}

int ZoneSolution::Undecided() const {
    return int(std::count_if(runs.begin(), runs.end(),
                             [](const ZoneRun& run) { return run.end == ZoneEnd::Undecided; }));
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

// Solve stores a pair with the lower pillar first, so {3, 1} must also match {1, 3}. The pointer
// leads into runs and holds until that vector changes.
const ZoneRun* ZoneSolution::Find(ZonePlacement placement) const {
    for (const ZoneRun& run : runs) {
        if (run.placement == placement ||
            (run.placement.head1 == placement.head2 && run.placement.head2 == placement.head1)) {
            return &run;
        }
    }
    return nullptr;
}

ZoneRun ZoneSolver::Play(const ZoneLevelData& level, ZonePlacement placement, double frame, ZonePace pace) {
    ZoneRun run;
    run.placement = placement;
    run.pace = pace;
    auto engine = std::make_unique<Engine>();
    Camera& camera = engine->MainCamera();
    camera.position = {0, 0, -10};
    camera.orthographicSize = 5;
    Instantiate(ZoneLevelFile::MakePrefab("ZoneLevel", level));
    engine->Step(frame);
    ChaseLevel* mode = ChaseLevel::Ins;
    // A bad index or a level without exactly two heads returns the defaults, Undecided with army
    // 0.
    if (!mode || mode->lstHead.size() != 2 || placement.head1 < 0 || placement.head2 < 0 ||
        size_t(placement.head1) >= mode->lstPillar.size() ||
        size_t(placement.head2) >= mode->lstPillar.size()) {
        return run;
    }
    // The level might go away while frames are stepped, so it is held by Ref and tested again
    // before each use.
    Ref<ChaseLevel> alive(mode);
    const int pillars[2] = {placement.head1, placement.head2};
    for (int step = 0; step < 2 && alive; ++step) {
        // pillars is indexed by head, not by turn: with head2First the first pass takes i = 1, so
        // the second head still goes to its own pillar.
        int i = pace.head2First ? 1 - step : step;
        if (step == 1) {
            Pause(*engine, pace.gapSeconds, frame);
        }
        if (const RopeHead* head = alive ? alive->lstHead[size_t(i)].Get() : nullptr) {
            DragHead(*engine, *head, SnapPoint(*alive, pillars[i]), pace.dragSeconds, frame);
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
        // Starting b at a skips mirrored pairs but keeps a pillar paired with itself: 4 pillars
        // give 10 placements.
        for (int b = a; b < count; ++b) {
            std::vector<ZoneRun> paced = PlayAtPersonPaces(level, {a, b});
            for (const ZoneRun& run : paced) {
                // Compares just the end, not the army or the time, and keeps the first differing
                // run of the level.
                if (run.end != paced.front().end && !solution.paceDependent) {
                    solution.paceDependent = run;
                }
            }
            solution.runs.push_back(paced.front());
        }
    }
    return solution;
}

// The order matters: Solve records the run at the first entry, head 1 first with 0.3 s drags and
// no gap, and measures the others against it. Two orders, two drags and four gaps make 16 paces.
std::vector<ZonePace> ZoneSolver::PersonPaces() {
    std::vector<ZonePace> paces;
    for (bool head2First : {false, true}) {
        for (double drag : {0.3, 0.5}) {
            for (double gap : {0.0, 0.25, 0.5, 1.0}) {
                paces.push_back({head2First, drag, gap});
            }
        }
    }
    return paces;
}

std::vector<ZoneRun> ZoneSolver::PlayAtPersonPaces(const ZoneLevelData& level, ZonePlacement placement) {
    std::vector<ZoneRun> runs;
    for (const ZonePace& pace : PersonPaces()) {
        runs.push_back(Play(level, placement, kFrame, pace));
    }
    return runs;
}

}  // namespace zx
