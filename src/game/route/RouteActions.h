// Small actions the route point's files share: sounds, showing objects, the hero and his figures.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace zx {

class Character;

namespace route {

void PlaySound(int id);
void SetShown(const Ref<GameObject>& object, bool shown);
// The soldier figure that follows the hero once someone joins him.
PrefabRef FigureTemplate();
Character* Hero();
void FiguresPlay(Character& hero, const char* animation, bool loop);

}  // namespace route
}  // namespace zx
