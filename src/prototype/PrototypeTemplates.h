// The prototype's pieces as templates: ground with its node trigger, the seven object kinds, road and grass
// lines, flags and arrows; and the 13 node positions a SpawmMap builds on.
#pragma once

#include "engine/scene/GameObject.h"

namespace zx {

class SpawmMap;

// Fills the map's templates and makes its node objects under `parent`.
void FillPrototypeMap(SpawmMap& map, GameObject* parent);

}  // namespace zx
