// Whether a zone level shows the player everything its puzzle depends on: every unit, its number, every
// pillar and both rope heads inside the window and clear of the gameplay screen's controls, and no number
// covered by another piece.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "game/chase/ZoneLevelFile.h"

namespace zx::levelcheck {

struct WorldBox {
    std::string name;
    Vector2 min;
    Vector2 max;
    bool Overlaps(const WorldBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct WindowSize {
    int width;
    int height;
};

// The window sizes the game is checked at: two phones and a landscape desktop window.
const std::vector<WindowSize>& CheckedWindows();

// The gameplay screen's controls as they lie over the world (the canvas and the camera both scale with the
// viewport's height, so they lie over the same world at every size), with the banner ad along the foot.
std::vector<WorldBox> ScreenControls();

// The first thing hidden on a zone level, as "the 12 of chasers[1] lies under LivesGp at 450x800"; empty
// when everything shows.
std::string HiddenPiece(const ZoneLevelData& level, const std::vector<WorldBox>& controls);

}  // namespace zx::levelcheck
