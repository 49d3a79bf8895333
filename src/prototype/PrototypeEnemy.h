// An enemy on a node: its strength, shown above it; the big boss is the one on the big-boss layer.
#pragma once

#include "engine/canvas/TextMesh.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class PrototypeEnemy : public Behaviour {
  public:
    int currEnemy = 0;
    Ref<TextMesh> textArea;
    int typeEnemy = 0;  // 1 for the big boss, 0 for a normal enemy

    void Start() override;
    void Update() override;
};

}  // namespace zx
