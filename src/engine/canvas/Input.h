// Pointer input for the frame: front ends and scripts queue presses, moves and releases in screen pixels.
#pragma once

#include <vector>

#include "core/Math.h"

namespace zx {

struct PointerAction {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vector2 screen;
};

class Input {
  public:
    void Queue(PointerAction action) { queued_.push_back(action); }
    // What the next frame will take, in order.
    const std::vector<PointerAction>& Queued() const { return queued_; }
    // Moves the queued actions into this frame's list.
    void BeginFrame();
    const std::vector<PointerAction>& Actions() const { return frame_; }

    bool IsHeld() const { return held_; }
    Vector2 Position() const { return position_; }

  private:
    std::vector<PointerAction> queued_;
    std::vector<PointerAction> frame_;
    bool held_ = false;
    Vector2 position_;
};

}  // namespace zx
