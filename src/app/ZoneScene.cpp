/*
 * Installs the loader of "zone" maps and turns the current chase level into JSON. BuildZoneParts
 * is the entry: it registers the loader, then hands ZoneState to StateDump as a callback.
 * ZoneState finds the level through ChaseLevel::Ins at the time of the call, reads it through a
 * const pointer, and uses the small helpers for points and pillar numbers.
 */
#include "app/ZoneScene.h"

#include "app/RouteScene.h"
#include "app/automation/StateDump.h"
#include "game/chase/ChaseLevel.h"
#include "game/chase/ChaseZone.h"
#include "game/chase/Chaser.h"
#include "game/chase/Pillar.h"
#include "game/chase/RopeHead.h"
#include "game/chase/RopeLine.h"
#include "game/chase/TurnOffStone.h"
#include "game/chase/ZoneLevelFile.h"
#include "game/common/Character.h"

namespace zx {
namespace {

nlohmann::json Point(Vector3 at) {
    return nlohmann::json::array({at.x, at.y});
}

// The pillar's place in lstPillar, counted from 0, or -1 for a null pillar or one that isn't in
// the list: the third entry gives 2. Empty entries count too, and the null test keeps a null
// pillar from matching one of them.
int PillarIndex(const ChaseLevel& level, const Pillar* pillar) {
    for (size_t i = 0; i < level.lstPillar.size(); ++i) {
        if (pillar && level.lstPillar[i] == pillar) {
            return int(i);
        }
    }
    return -1;
}

nlohmann::json ZoneState() {
    const ChaseLevel* level = ChaseLevel::Ins;
    if (!level) {
        return nullptr;
    }
    // Indexed by the number of level->result below, so the order has to follow that enum, and a
    // new result needs a name here.
    static const char* kResults[] = {"playing", "won", "lost", "left"};
    nlohmann::json zones = nlohmann::json::array();
    for (const Ref<ChaseZone>& zone : level->lstZoneAll) {
        if (zone) {
            zones.push_back({{"kind", TypePointName(zone->type)},
                             {"army", zone->armyNumber},
                             {"unit", zone->charPoint ? "shown" : "none"},
                             {"used", zone->isUsed}});
        }
    }
    nlohmann::json chasers = nlohmann::json::array();
    for (const Ref<Chaser>& chaser : level->aiArr) {
        if (chaser) {
            chasers.push_back({{"pos", Point(chaser->transform().Position())},
                               {"army", chaser->armyNumber},
                               {"state", ChaserStateName(chaser->state)}});
        }
    }
    nlohmann::json heads = nlohmann::json::array();
    for (const Ref<RopeHead>& head : level->lstHead) {
        if (head) {
            heads.push_back({{"pos", Point(head->transform().Position())},
                             {"pillar", PillarIndex(*level, head->pillar.Get())}});
        }
    }
    // The total counts empty entries, while shown takes only stones active in the hierarchy: five
    // entries with one empty and one inactive give total 5, shown 3.
    int stonesShown = 0;
    for (const Ref<TurnOffStone>& stone : level->lstStone) {
        stonesShown += stone && stone->gameObject->ActiveInHierarchy() ? 1 : 0;
    }
    return {{"zones", zones},
            {"chasers", chasers},
            {"heads", heads},
            {"stones", {{"total", level->lstStone.size()}, {"shown", stonesShown}}},
            {"released", level->releasedCount},
            {"ropeBuilds", level->rope ? level->rope->rebuilds : 0},
            {"heroArmy", level->heroArmy},
            {"hintShown", !level->lstHint.empty() && level->lstHint[0] && level->lstHint[0]->activeSelf()},
            {"result", kResults[int(level->result)]}};
}

}  // namespace

void RegisterZoneLoader() {
    RegisterMapModeLoader("zone", ZoneLevelFile::Load);
}

void BuildZoneParts() {
    RegisterZoneLoader();
    StateDump::Register("zone", ZoneState);
}

}  // namespace zx
