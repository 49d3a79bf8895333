#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <numeric>

namespace zx {

std::vector<std::pair<int, int>> OverlappingTriggerPairs(const std::vector<TriggerBox>& boxes) {
    std::vector<int> byLeft(boxes.size());
    std::iota(byLeft.begin(), byLeft.end(), 0);
    std::sort(byLeft.begin(), byLeft.end(), [&](int a, int b) { return boxes[a].min.x < boxes[b].min.x; });

    std::vector<std::pair<int, int>> pairs;
    // Boxes whose x extent still reaches the sweep line; those that end before it are dropped as it moves.
    std::vector<int> open;
    for (int next : byLeft) {
        const TriggerBox& box = boxes[next];
        std::erase_if(open, [&](int o) { return boxes[o].max.x < box.min.x; });
        for (int o : open) {
            const TriggerBox& other = boxes[o];
            if (other.world == box.world && (other.trigger || box.trigger) && other.min.y <= box.max.y &&
                box.min.y <= other.max.y) {
                pairs.emplace_back(std::min(o, next), std::max(o, next));
            }
        }
        open.push_back(next);
    }
    // The order the pairs would have in a scan of every pair, so hooks run in the same order as before.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace zx
