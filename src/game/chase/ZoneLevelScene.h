// The scene objects of a zone level: zones, chasers, stones, walls, pillars, the rope and its heads.
#pragma once

#include "engine/scene/GameObject.h"
#include "game/chase/ZoneLevelFile.h"

namespace zx {

void BuildZoneLevel(GameObject& root, const ZoneLevelData& data);

}  // namespace zx
