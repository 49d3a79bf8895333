/*
 * Sets copies of a backdrop's sprite edge to edge on both sides of it, as its children, so a wider
 * window still shows picture there.
 */
#include "game/common/BackdropWings.h"

#include <string>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"

namespace zx {

void AddBackdropWings(GameObject& backdrop) {
    const auto* centre = backdrop.GetComponent<SpriteRenderer>();
    if (!centre) {
        return;
    }
    for (int k = 1; k <= kBackdropWingsPerSide; ++k) {
        for (int side : {-1, 1}) {
            GameObject* wing = NewObject("Wing" + std::to_string(side * k), &backdrop);
            wing->transform.localPosition = {float(side * k) * centre->size.x, 0, 0};
            auto* copy = wing->AddComponent<SpriteRenderer>();
            copy->sprite = centre->sprite;
            copy->size = centre->size;
            copy->color = centre->color;
            copy->sortingOrder = centre->sortingOrder;
            // From an unflipped centre, wings 1 and -1 are mirrored and 2 and -2 are not.
            copy->flipX = (k % 2 == 1) != centre->flipX;
        }
    }
}

}  // namespace zx
