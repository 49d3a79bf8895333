/*
 * Copies road positions into the line layers, either the whole list in `lstPos` or just the two
 * end markers.
 */
#include "game/route/LineRoad.h"

#include <algorithm>

namespace zx {

void LineRoad::LoadLine() {
    for (const Ref<LineRenderer>* layer : {&lineGrass, &lineRoad, &lineRoad1}) {
        if (LineRenderer* line = layer->Get()) {
            // `lstPos` holds world positions, so the layers must not apply their own transform.
            line->useWorldSpace = true;
            line->positions = lstPos;
        }
    }
}

void LineRoad::LoadLineByPos() {
    GameObject* from = pos1.Get();
    GameObject* to = pos2.Get();
    if (!from || !to) {
        return;
    }
    for (const Ref<LineRenderer>* layer : {&lineGrass, &lineRoad}) {
        if (LineRenderer* line = layer->Get()) {
            // Grows the line to two points if needed but never shortens it; points after the
            // second stay as they are.
            line->positions.resize(std::max<size_t>(line->positions.size(), 2));
            line->positions[0] = from->transform.Position();
            line->positions[1] = to->transform.Position();
        }
    }
}

}  // namespace zx
