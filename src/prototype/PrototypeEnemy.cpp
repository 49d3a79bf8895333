/*
 * Derives the enemy's type from its object's layer at start, then rewrites the strength label from
 * currEnemy every frame.
 */
#include "prototype/PrototypeEnemy.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "prototype/PrototypeLayers.h"

namespace zx {

void PrototypeEnemy::Start() {
    typeEnemy = gameObject->layer == kBigBossLayer ? 1 : 0;
}

void PrototypeEnemy::Update() {
    if (TextMesh* label = textArea.Get()) {
        label->text = std::to_string(currEnemy);
    }
}

}  // namespace zx
