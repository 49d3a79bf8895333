// The hand of a level's first move: glides from a loose rope head to its pillar in the hint, over and over,
// and moves on to the other head once the first is tied.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace zx {

class RopeHead;

class TutorialHand : public Behaviour {
  public:
    struct Step {
        Ref<RopeHead> head;
        Vector2 to;  // the snap point of the head's pillar in the hint
    };
    std::vector<Step> steps;
    double glideSeconds = 1.4;

    void Update() override;
    int Showing() const { return showing_; }

  private:
    int showing_ = -1;
    TweenHandle glide_;
};

}  // namespace zx
