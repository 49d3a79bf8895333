/*
 * Takes over the queued actions as the frame's list and replays them in order, so the last one
 * decides position.
 */
#include "engine/canvas/Input.h"

namespace zx {

void Input::BeginFrame() {
    frame_ = std::move(queued_);
    queued_.clear();
    for (const PointerAction& action : frame_) {
        position_ = action.screen;
        if (action.kind == PointerAction::Kind::Down) {
            held_ = true;
        } else if (action.kind == PointerAction::Kind::Up) {
            held_ = false;
        }
    }
}

}  // namespace zx
