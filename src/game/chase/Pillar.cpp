/*
 * Looks up the snap child once at start; with fewer than three children posSnap stays empty.
 */
#include "game/chase/Pillar.h"

namespace zx {

void Pillar::Start() {
    if (gameObject->ChildCount() > kSnapChild) {
        posSnap = gameObject->Child(kSnapChild);
    }
}

}  // namespace zx
