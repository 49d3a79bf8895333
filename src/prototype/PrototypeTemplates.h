// The prototype's pieces as templates: ground with its node trigger, the seven object kinds, road and grass
// lines, flags and arrows; and the 13 node positions a PrototypeMap builds on.
#pragma once

#include "engine/scene/GameObject.h"

namespace zx {

class PrototypeMap;

// Fills the map's templates and makes its node objects under `parent`.
void FillPrototypeMap(PrototypeMap& map, GameObject* parent);

}  // namespace zx
