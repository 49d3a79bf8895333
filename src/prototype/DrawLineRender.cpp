/*
 * Turns the first two points of a line into a rotated trigger box on a child object, with an
 * optional surface picture on it. Start stores the end points before adding DistancePlayer, which
 * reads them through its road and places arrows that DestroyArrow removes.
 */
#include "prototype/DrawLineRender.h"

#include <cmath>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "prototype/DistancePlayer.h"
#include "prototype/PrototypeLayers.h"

namespace zx {
namespace {

// Above the grass and the line, below the arrows and the pieces on the nodes.
constexpr int kSurfaceOrder = 3;

}  // namespace

// A half turn leaves the box unchanged but keeps pictures on it from lying upside down. From (0,0)
// to (-1,1) atan2 gives 135, which becomes -45; straight down gives -90, which becomes 90.
float DrawLineRender::Angle(Vector2 start, Vector2 end) {
    float degrees = std::atan2(end.y - start.y, end.x - start.x) / kDegToRad;
    if (degrees > 90) {
        degrees -= 180;
    } else if (degrees <= -90) {
        degrees += 180;
    }
    return degrees;
}

void DrawLineRender::Start() {
    lineRenderer = gameObject->GetComponent<LineRenderer>();
    if (!lineRenderer || lineRenderer->positions.size() < 2) {
        return;
    }
    startPos = lineRenderer->positions[0].XY();
    endPos = lineRenderer->positions[1].XY();
    GameObject* object = NewObject("Collider", gameObject);
    object->layer = kRoadLayer;
    // For points (0,0) and (3,4) the box is centred at (1.5, 2), is 5 long and turns by about 53
    // degrees.
    object->transform.SetPosition((startPos + endPos) * 0.5f);
    object->transform.SetRotationZ(Angle(startPos, endPos));
    auto* box = object->AddComponent<Collider2D>();
    box->size = {Vector2::Distance(startPos, endPos), kColliderWidth};
    box->isTrigger = true;
    box->oriented = true;
    object->AddComponent<DistancePlayer>();
    if (!surfaceSprite.empty()) {
        auto* surface = object->AddComponent<SpriteRenderer>();
        surface->sprite = surfaceSprite;
        surface->size = {box->size.x, surfaceWidth};
        surface->sortingOrder = kSurfaceOrder;
    }
    collider_ = object;
}

void DrawLineRender::DestroyArrow() {
    if (GameObject* arrow = controlArrow.Get()) {
        Destroy(arrow);
    }
    // Cleared so that a repeated call finds nothing to destroy.
    controlArrow = nullptr;
}

}  // namespace zx
