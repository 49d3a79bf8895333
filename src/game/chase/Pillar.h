// A pillar a rope head can be fixed to: its snap point is its third child.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class Pillar : public Behaviour {
  public:
    static constexpr const char* kTag = "pillar";
    static constexpr int kSnapChild = 2;

    Ref<GameObject> posSnap;

    void Start() override;
};

}  // namespace zx
