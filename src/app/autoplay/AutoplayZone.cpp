// The campaign bot on a zone level: drags each rope head onto the pillar of the placement levelcheck proved
// (the level's hint), through the real pointer path.
#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/AutoplayLevel.h"
#include "engine/canvas/Camera.h"
#include "engine/scene/Engine.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"

namespace zx {
namespace {

// Limits the wait for the snap points alone, not the drags.
constexpr double kSetUpTimeout = 5;

}  // namespace

// Pairs the lists by position: lstHead[i] goes to the pillar whose index in lstPillar is
// hintPillars[i]. Both lists must hold exactly two entries.
LevelPlay PlayZoneLevel(AutoplayDriver& driver) {
    LevelPlay play;
    Ref<ChaseLevel> level(ChaseLevel::Ins);
    if (!level || level->lstHead.size() != 2 || level->hintPillars.size() != 2) {
        play.problem = "no zone level with two rope heads and a proved placement";
        return play;
    }
    // Pillars find their snap points in their first frame.
    auto snapsFound = [&] {
        for (int pillar : level->hintPillars) {
            // The cast turns a negative index into a huge one, so this single comparison rejects
            // both ends of the range.
            Pillar* at =
                size_t(pillar) < level->lstPillar.size() ? level->lstPillar[size_t(pillar)].Get() : nullptr;
            if (!at || !at->posSnap) {
                return false;
            }
        }
        return true;
    };
    // The level is tested first because snapsFound reads through it.
    if (!driver.WaitUntil([&] { return level && snapsFound(); }, kSetUpTimeout)) {
        play.problem = "the pillars of the proved placement have no snap point";
        return play;
    }
    Camera& camera = Engine::Get().MainCamera();
    for (size_t i = 0; i < 2; ++i) {
        if (!level) {
            play.problem = "the level went away";
            return play;
        }
        // Looked up anew for each head, since the drag before it let the game run.
        RopeHead* head = level->lstHead[i].Get();
        size_t pillar = size_t(level->hintPillars[i]);
        Pillar* target = pillar < level->lstPillar.size() ? level->lstPillar[pillar].Get() : nullptr;
        GameObject* snap = target ? target->posSnap.Get() : nullptr;
        if (!head || !snap) {
            play.problem = "rope head " + std::to_string(i + 1) + " or its pillar is gone";
            return play;
        }
        Vector2 to = camera.WorldToScreenPoint(snap->transform.Position());
        driver.Pointer(PointerAction::Kind::Down, camera.WorldToScreenPoint(head->transform().Position()));
        driver.Pointer(PointerAction::Kind::Move, to);
        // Gives the game a frame with the pointer at the pillar before the finger lifts.
        driver.Frames(1);
        driver.Pointer(PointerAction::Kind::Up, to);
        // The head's own record of its pillar decides: landing on the wrong pillar fails just like
        // landing on none.
        if (head && head->pillar != target) {
            play.problem =
                "rope head " + std::to_string(i + 1) + " did not reach pillar " + std::to_string(pillar);
            return play;
        }
    }
    play.played = true;
    return play;
}

}  // namespace zx
