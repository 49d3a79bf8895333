// A stone on the zone map: it blocks the chasers' way until something on physics layer 9 (a bomb's blast)
// touches it, and then it is gone.
#pragma once

#include "engine/scene/Behaviour.h"

namespace zx {

class TurnOffStone : public Behaviour {
  public:
    static constexpr int kBreakingLayer = 9;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace zx
