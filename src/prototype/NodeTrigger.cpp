/*
 * Passes the node's ID to the entering unit and counts entries; the second one logs a defeat 1.5 s
 * later.
 */
#include "prototype/NodeTrigger.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "prototype/PrototypeLayers.h"
#include "prototype/PrototypeUnit.h"

namespace zx {

void NodeTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject->layer != kUnitLayer) {
        return;
    }
    if (auto* unit = other.gameObject->GetComponent<PrototypeUnit>()) {
        unit->saveBattleField = ID;
    }
    // Equality makes this fire once: a third entry counts 3 and starts nothing.
    if (++countTime == MAX) {
        StartCoroutine(delayDefeat());
    }
}

Co NodeTrigger::delayDefeat() {
    co_await Wait(1.5);
    Log::Info("Defeat");
}

}  // namespace zx
