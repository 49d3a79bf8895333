/*
 * Records the node's ID on each unit that enters and counts the entries.
 */
#include "prototype/ID_Map.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "prototype/PlayerControll.h"
#include "prototype/PrototypeLayers.h"

namespace zx {

void ID_Map::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject->layer != kUnitLayer) {
        return;
    }
    if (auto* unit = other.gameObject->GetComponent<PlayerControll>()) {
        unit->saveBattleField = ID;
    }
    // Equality, not >=, starts the delayed log once: the third entry counts 3 and no longer
    // matches.
    if (++countTime == MAX) {
        StartCoroutine(delayDefeat());
    }
}

Co ID_Map::delayDefeat() {
    co_await Wait(1.5);
    Log::Info("Defeat");
}

}  // namespace zx
