// A zone level in a real engine with the home scene's managers: a small map document to vary, and a finger
// that drags the rope heads through the input path.
#pragma once

#include <nlohmann/json.hpp>

#include "game/chase/ChaseLevel.h"
#include "game/chase/ChaseZone.h"
#include "game/chase/Chaser.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"
#include "game/chase/RopeLine.h"
#include "game/chase/TurnOffStone.h"
#include "game/chase/ZoneLevelFile.h"
#include "tests/game/route/RouteFixture.h"

namespace zx::test {

// A 16 x 21 map with a wall across the middle and a gap in it between pillars 0 and 1; pillar 2 stands far
// to the side. The hero (army 9) stands at the bottom; one chaser (army 4) waits at the top.
inline nlohmann::json ZoneMap() {
    return {{"mode", "zone"},
            {"grid", {{"origin", {-2.8, -3.3}}, {"cols", 16}, {"rows", 21}, {"cell", 0.35}}},
            {"agent", {{"speed", 2.0}, {"repath", 0.5}}},
            {"zones", {{{"kind", "User"}, {"army", 9}, {"pos", {0, -2.6}}}}},
            {"chasers", {{{"kind", "MEnemy"}, {"army", 4}, {"pos", {0, 2.5}}}}},
            {"rope", {{"head1", {2.5, -1.8}}, {"head2", {2.5, -0.8}}}},
            {"pillars",
             {{{"pos", {-0.7, 0.5}}, {"snap", {0, 0}}},
              {{"pos", {0.7, 0.5}}, {"snap", {0, 0}}},
              {{"pos", {-2.4, -2.0}}, {"snap", {0, 0.1}}}}},
            {"walls", {{{-2.8, 0.33}, {-0.7, 0.67}}, {{0.7, 0.33}, {2.8, 0.67}}}},
            {"hint", {0, 1}}};
}

inline nlohmann::json ZoneJson(const std::string& kind, int army, float x, float y) {
    return {{"kind", kind}, {"army", army}, {"pos", {x, y}}};
}

class ZoneFixture : public RouteFixture {
  protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
    }

    // The number the level hub hands the zone level when it starts.
    int levelNumber = 41;

    ChaseLevel* PlayZone(const nlohmann::json& document) {
        std::optional<ZoneLevelData> data = ZoneLevelFile::Parse(document, "test level");
        EXPECT_TRUE(data.has_value());
        if (!data) {
            return nullptr;
        }
        level = Instantiate(ZoneLevelFile::MakePrefab("Level", *data));
        ChaseLevel::Ins->Begin(levelNumber);
        Frames(1);
        return ChaseLevel::Ins;
    }

    ChaseLevel& Zone() const { return *ChaseLevel::Ins; }
    RopeHead& Head(size_t i) const { return *Zone().lstHead.at(i).Get(); }
    Chaser& ChaserAt(size_t i) const { return *Zone().aiArr.at(i).Get(); }
    Vector3 SnapOf(size_t pillar) const { return Zone().lstPillar.at(pillar)->posSnap->transform.Position(); }

    Vector2 ScreenAt(Vector3 world) const { return engine->MainCamera().WorldToScreenPoint(world); }
    void Pointer(PointerAction::Kind kind, Vector3 world) {
        engine->GetInput().Queue({kind, ScreenAt(world)});
        Frames(1);
    }
    // Press on the head, move to `to`, hold a frame, let go.
    void DragHead(size_t head, Vector3 to) {
        Pointer(PointerAction::Kind::Down, Head(head).transform().Position());
        Pointer(PointerAction::Kind::Move, to);
        Frames(1);
        Pointer(PointerAction::Kind::Up, to);
    }
    void FixRope(size_t pillar1, size_t pillar2) {
        DragHead(0, SnapOf(pillar1));
        DragHead(1, SnapOf(pillar2));
    }
    // Runs until the level is decided or `seconds` pass.
    void RunToEnd(double seconds = 30) {
        for (double t = 0; t < seconds && Zone().result == ChaseLevel::Result::Playing; t += kDt) {
            Frames(1);
        }
    }
};

}  // namespace zx::test
