// The broad phase for trigger volumes: which pairs of boxes overlap, found by cutting the plane into strips
// about a box high and sweeping each strip along x, instead of comparing every pair. A sweep along x alone
// compares every box in a column with every other, which a grid of route points is full of.
#pragma once

#include <utility>
#include <vector>

#include "core/Math.h"

namespace zx {

struct TriggerBox {
    Vector2 min, max;
    int world = 0;         // boxes of different worlds never pair
    bool trigger = false;  // a pair needs at least one trigger
};

// Every pair (i, j), i < j, of boxes in the same world, at least one a trigger, whose closed extents
// overlap; in ascending order of i, then j.
std::vector<std::pair<int, int>> OverlappingTriggerPairs(const std::vector<TriggerBox>& boxes);

}  // namespace zx
