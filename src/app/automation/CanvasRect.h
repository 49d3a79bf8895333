// A graphic's rectangle on its canvas, as the state dump reports it: [left, bottom, right, top].
#pragma once

#include <nlohmann/json.hpp>

#include "engine/canvas/UI.h"

namespace zx {

inline nlohmann::json CanvasRectOf(const Graphic& graphic, float margin = 0) {
    Vector2 centre = graphic.CanvasCenter();
    Vector2 size = graphic.CanvasSize();
    float w = size.x / 2 + margin;
    float h = size.y / 2 + margin;
    return {centre.x - w, centre.y - h, centre.x + w, centre.y + h};
}

}  // namespace zx
