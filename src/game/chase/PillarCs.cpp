/*
 * Takes the snap point from the pillar's children at start; with fewer than three, posSnap stays
 * as it was.
 */
#include "game/chase/PillarCs.h"

namespace zx {

void PillarCs::Start() {
    if (gameObject->ChildCount() > kSnapChild) {
        posSnap = gameObject->Child(kSnapChild);
    }
}

}  // namespace zx
