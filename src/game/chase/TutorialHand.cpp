/*
 * Picks the first step whose head is not tied, every frame, so picking a tied head up again brings
 * the hand back to it.
 */
#include "game/chase/TutorialHand.h"

#include "engine/scene/GameObject.h"
#include "game/chase/RopeHead.h"

namespace zx {

void TutorialHand::Update() {
    int next = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        const RopeHead* head = steps[i].head.Get();
        if (head && !head->isTied) {
            next = int(i);
            break;
        }
    }
    // Restarting the glide each frame would hold the hand at its start.
    if (next == showing_) {
        return;
    }
    showing_ = next;
    // The glide loops without end, so it must be stopped before another takes over.
    glide_.Kill();
    if (next < 0) {
        return;
    }
    const Step& step = steps[size_t(next)];
    Vector3 from = step.head->transform().Position();
    transform().SetPosition({from.x, from.y, 0});
    glide_ = DOMove(transform(), Vector3(step.to), glideSeconds)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Restart);
}

}  // namespace zx
