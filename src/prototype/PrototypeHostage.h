// A hostage or a man on a node: the soldiers it gives; it leaves when the unit reaches it.
#pragma once

#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class PrototypeHostage : public Behaviour {
  public:
    int currHotstage = 0;
    Ref<TextMesh> textArea;

    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

  private:
    Co Leave();
    bool leaving_ = false;
};

}  // namespace zx
