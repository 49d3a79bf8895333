#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zx {
namespace {

// A box spanning more strips than this is compared with every box instead.
constexpr double kMaxStripsPerBox = 8;

bool Meet(const TriggerBox& a, const TriggerBox& b) {
    return a.world == b.world && (a.trigger || b.trigger) && a.min.x <= b.max.x && b.min.x <= a.max.x &&
           a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// The median box height: most boxes then lie in one strip or two.
double StripHeight(const std::vector<TriggerBox>& boxes) {
    std::vector<float> heights;
    heights.reserve(boxes.size());
    for (const TriggerBox& box : boxes) {
        float height = box.max.y - box.min.y;
        if (std::isfinite(height) && height > 0) {
            heights.push_back(height);
        }
    }
    if (heights.empty()) {
        return 1;
    }
    auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    return *middle;
}

struct StripEntry {
    int strip;
    float left;
    int box;
    bool operator<(const StripEntry& other) const {
        return strip != other.strip ? strip < other.strip
               : left != other.left ? left < other.left
                                    : box < other.box;
    }
};

// Every box against each trigger: cheaper than sorting when the triggers are few, as a pair needs one.
std::vector<std::pair<int, int>> PairsWithFewTriggers(const std::vector<TriggerBox>& boxes,
                                                      const std::vector<int>& triggers) {
    std::vector<std::pair<int, int>> pairs;
    const int count = static_cast<int>(boxes.size());
    for (int t : triggers) {
        for (int j = 0; j < count; ++j) {
            // Two triggers are compared once, from the later of them.
            if (j != t && !(boxes[j].trigger && j > t) && Meet(boxes[t], boxes[j])) {
                pairs.emplace_back(std::min(t, j), std::max(t, j));
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

std::vector<std::pair<int, int>> OverlappingTriggerPairs(const std::vector<TriggerBox>& boxes) {
    const int count = static_cast<int>(boxes.size());
    std::vector<std::pair<int, int>> pairs;
    if (count < 2) {
        return pairs;
    }
    std::vector<int> triggers;
    for (int i = 0; i < count; ++i) {
        if (boxes[i].trigger) {
            triggers.push_back(i);
        }
    }
    // Comparing each trigger with every box costs about what sorting the strips' entries does when there are
    // no more triggers than the logarithm of the count of boxes.
    size_t fewTriggers = 4;
    for (size_t n = boxes.size(); n > 0; n >>= 1) {
        ++fewTriggers;
    }
    if (triggers.size() <= fewTriggers) {
        return PairsWithFewTriggers(boxes, triggers);
    }
    float base = std::numeric_limits<float>::infinity();
    for (const TriggerBox& box : boxes) {
        if (std::isfinite(box.min.y)) {
            base = std::min(base, box.min.y);
        }
    }
    const double height = StripHeight(boxes);
    // The plane is cut into horizontal strips of that height; a box is entered in every strip it spans, and
    // each strip is swept along x. Boxes whose strips cannot be counted (not finite, very tall) are loose.
    std::vector<int> firstStrip(count, -1);
    std::vector<StripEntry> entries;
    entries.reserve(boxes.size() * 2);
    std::vector<int> loose;
    for (int i = 0; i < count; ++i) {
        const TriggerBox& box = boxes[i];
        double low = std::floor((double(box.min.y) - base) / height);
        double high = std::floor((double(box.max.y) - base) / height);
        if (!(low >= 0 && high >= low && high - low < kMaxStripsPerBox &&
              high < double(std::numeric_limits<int>::max())) ||
            !std::isfinite(box.min.x) || !std::isfinite(box.max.x)) {
            loose.push_back(i);
            continue;
        }
        firstStrip[i] = static_cast<int>(low);
        for (int strip = static_cast<int>(low); strip <= static_cast<int>(high); ++strip) {
            entries.push_back({strip, box.min.x, i});
        }
    }
    std::sort(entries.begin(), entries.end());

    // Boxes of the strip whose x extent still reaches the sweep line; those that end before it are dropped.
    std::vector<int> open;
    for (size_t at = 0; at < entries.size(); ++at) {
        const int strip = entries[at].strip;
        if (at == 0 || entries[at - 1].strip != strip) {
            open.clear();
        }
        const int next = entries[at].box;
        const TriggerBox& box = boxes[next];
        std::erase_if(open, [&](int o) { return boxes[o].max.x < box.min.x; });
        for (int o : open) {
            // A pair sharing several strips is taken in one: the strip where the higher of the two begins.
            if (Meet(boxes[o], box) && std::max(firstStrip[o], firstStrip[next]) == strip) {
                pairs.emplace_back(std::min(o, next), std::max(o, next));
            }
        }
        open.push_back(next);
    }
    for (int l : loose) {
        for (int j = 0; j < count; ++j) {
            // Two loose boxes are compared once, from the later of them.
            bool counted = firstStrip[j] < 0 && j >= l;
            if (!counted && Meet(boxes[l], boxes[j])) {
                pairs.emplace_back(std::min(l, j), std::max(l, j));
            }
        }
    }
    // The order the pairs would have in a scan of every pair, so hooks run in the same order as before.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace zx
