// The line a board shows along the chosen path: one bar from each button to the next, redrawn when the
// path changes, so the player sees the way the finger has taken.
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace zx {

class BoardButton;
class BoardButtonGroup;
class Image;

class BoardTrail : public Behaviour {
  public:
    static constexpr float kWidth = 30;

    Ref<BoardButtonGroup> group;

    void Update() override;

    // The half-bars now drawn, two a step in path order (for tests and the state dump).
    const std::vector<Ref<Image>>& Bars() const { return bars_; }

  private:
    void Redraw();

    std::vector<const BoardButton*> drawn_;
    std::vector<Ref<Image>> bars_;
};

}  // namespace zx
