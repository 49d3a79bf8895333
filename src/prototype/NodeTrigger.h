// A node's trigger: numbers the node, notes the unit's entries, and logs a second entry as a defeat.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class NodeTrigger : public Behaviour {
  public:
    static constexpr int MAX = 2;

    int ID = 0;  // node row + 1, set when the map is built
    int countTime = 0;

    void OnTriggerEnter2D(Collider2D& other) override;
    Co delayDefeat();
};

}  // namespace zx
