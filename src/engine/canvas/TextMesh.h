// A text label placed in the world, such as the army number above a unit.
#pragma once

#include <string>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class TextMesh : public Behaviour {
  public:
    std::string text;
    float characterSize = 0.4f;  // world height of a line
    Color color = Color::White();
    bool outline = true;
    int sortingOrder = 10;
};

}  // namespace zx
