// The unit and effect templates of the template registry, made to the art contract of the skeletons.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

class GameManager;

struct UnitLook {
    std::string name;      // object name of each copy
    std::string skeleton;  // under data/skeletons
    std::vector<std::string> lstAnim;
    TypePoint typeChar = TypePoint::User;
    bool numberBox = true;
    float scale = 1;
};

// A unit: the number box as its first child (figures hide it), then the skeleton and the Character.
PrefabRef MakeUnitTemplate(const UnitLook& look);
// Fills every unit and effect template field of the manager.
void FillUnitTemplates(GameManager& manager);

}  // namespace zx
