/*
 * Lays out copies of one zone around the world origin, with the subclass choosing the spacing
 * through Gap.
 */
#include "game/chase/ZoneGrid.h"

#include <cstdio>

#include "core/Log.h"

namespace zx {

std::string ZoneGrid::VectorText(Vector3 v) {
    char text[96];
    // An empty grid's corner is -0; the form shows it as 0.
    v = v + Vector3(0, 0, 0);
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", double(v.x), double(v.y), double(v.z));
    return text;
}

std::vector<ZoneData> ZoneGrid::Build() const {
    Vector3 origin{-float(cols) * 0.5f, -float(rows) * 0.5f, 0};
    Log::Info("hdgfsfdf_" + VectorText(origin));
    float s = Gap();
    std::vector<ZoneData> copies;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ZoneData copy = zone;
            // Each step is the 1-unit cell plus the gap: 3 columns with a gap of 0.4 put x at
            // -1.5, -0.1 and 1.3.
            copy.pos = Vector2(float(c) * s + float(c) + origin.x, float(r) * s + float(r) + origin.y);
            copies.push_back(copy);
        }
    }
    return copies;
}

}  // namespace zx
