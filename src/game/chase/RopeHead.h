// A rope head: the finger drags it; let go after it has touched a pillar, it snaps to that pillar and is tied
// there. The chasers are released once both heads of the rope are tied.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace zx {

class Pillar;
class RopeLine;

class RopeHead : public Behaviour {
  public:
    bool isTouch = false;
    Ref<RopeLine> line;
    bool isPillar = false;
    Ref<Pillar> pillar;
    bool isTied = false;  // let go on its pillar and not picked up since

    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void ShowSnap();
};

}  // namespace zx
