/*
 * Sets the enemy's type once at start from its object's layer and copies its strength into the
 * label each update.
 */
#include "prototype/EnemyControll.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "prototype/PrototypeLayers.h"

namespace zx {

void EnemyControll::Start() {
    typeEnemy = gameObject->layer == kBigBossLayer ? 1 : 0;
}

void EnemyControll::Update() {
    if (TextMesh* label = textArea.Get()) {
        label->text = std::to_string(currEnemy);
    }
}

}  // namespace zx
