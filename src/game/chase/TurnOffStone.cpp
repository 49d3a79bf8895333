/*
 * Switches a stone's object off when a collider on the breaking layer enters its trigger.
 */
#include "game/chase/TurnOffStone.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace zx {

void TurnOffStone::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject->layer == kBreakingLayer) {
        gameObject->SetActive(false);
    }
}

}  // namespace zx
