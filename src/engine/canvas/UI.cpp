/*
 * Places screen elements in canvas units, tests points against them and turns a press and release
 * into a click. A placement comes from walking up to the nearest canvas and combining the
 * transforms back down; nothing is cached, so the queries without a placement argument repeat that
 * walk. Canvases are on the event system's list while enabled.
 */
#include "engine/canvas/UI.h"

#include <cmath>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace zx {
namespace {

const GameObject* CanvasRoot(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent()) {
        if (at->GetComponent<Canvas>()) {
            return at;
        }
    }
    return nullptr;
}

}  // namespace

void Canvas::OnEnable() {
    Engine::Get().GetEventSystem().AddCanvas(*this);
}
void Canvas::OnDisable() {
    Engine::Get().GetEventSystem().RemoveCanvas(*this);
}

CanvasPlacement CanvasPlacement::AtRoot(const GameObject* root) {
    CanvasPlacement placement;
    if (root) {
        Vector3 rootScale = root->transform.LossyScale();
        // The root's own scale is not multiplied in, since canvas units are relative to it; only
        // an exact zero is carried down, to empty everything below.
        placement.flatX = rootScale.x == 0;
        placement.flatY = rootScale.y == 0;
    }
    return placement;
}

// Multiplies the child's turn and scale into this matrix. Under a placement at x 100 with scale 2,
// a child at x 10 with scale 3 lands at 2 * 10 + 100 = 120 with scale 6.
CanvasPlacement CanvasPlacement::Then(const Transform& local) const {
    const float sx = local.localScale.x, sy = local.localScale.y;
    float la = sx, lb = 0, lc = 0, ld = sy;
    if (local.localRotationZ != 0) {
        const float cosine = std::cos(local.localRotationZ * kDegToRad);
        const float sine = std::sin(local.localRotationZ * kDegToRad);
        la = cosine * sx;
        lb = -sine * sy;
        lc = sine * sx;
        ld = cosine * sy;
    }
    const Vector3 p = local.localPosition;
    CanvasPlacement next = *this;
    next.a = a * la + b * lc;
    next.b = a * lb + b * ld;
    next.c = c * la + d * lc;
    next.d = c * lb + d * ld;
    next.x = a * p.x + b * p.y + x;
    next.y = c * p.x + d * p.y + y;
    next.scale = {scale.x * sx, scale.y * sy};
    return next;
}

CanvasPlacement CanvasPlacement::Of(const GameObject& object, const GameObject* root) {
    std::vector<const Transform*> chain;
    for (const GameObject* at = &object; at && at != root; at = at->Parent()) {
        chain.push_back(&at->transform);
    }
    CanvasPlacement placement = AtRoot(root);
    // The chain was gathered child first, so it is applied in reverse: each step needs its
    // parent's placement.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        placement = placement.Then(**it);
    }
    return placement;
}

CanvasPlacement Graphic::Placement() const {
    return CanvasPlacement::Of(*gameObject, CanvasRoot(*gameObject));
}

Vector2 Graphic::CanvasCenter() const {
    CanvasPlacement placement = Placement();
    return {placement.x, placement.y};
}

Vector2 Graphic::CanvasSize() const {
    return CanvasSize(Placement());
}

Vector2 Graphic::CanvasSize(const CanvasPlacement& placement) const {
    // Rotation is left out, so the rectangle stays upright; a mirrored element keeps a positive
    // size.
    return {placement.flatX ? 0 : std::abs(size.x * placement.scale.x),
            placement.flatY ? 0 : std::abs(size.y * placement.scale.y)};
}

bool Graphic::Contains(Vector2 canvasPoint) const {
    return Contains(canvasPoint, Placement());
}

bool Graphic::Contains(Vector2 canvasPoint, const CanvasPlacement& placement) const {
    Vector2 s = CanvasSize(placement);
    return std::abs(canvasPoint.x - placement.x) <= s.x / 2 &&
           std::abs(canvasPoint.y - placement.y) <= s.y / 2;
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEvent& event) {
    bool wasPressed = pressed_;
    // Cleared before the click, so handlers no longer see the button as pressed, and a release
    // elsewhere also ends the press.
    pressed_ = false;
    const Graphic* graphic = gameObject->GetComponent<Graphic>();
    if (wasPressed && (!graphic || graphic->Contains(event.canvas))) {
        Click();
    }
}

void Button::Click() {
    // Checked again because the button may have been switched off since the press, and scripts can
    // call this without one.
    if (interactable && IsActiveAndEnabled()) {
        onClick.Raise();
    }
}

void RawImage::SetNativeSize() {
    if (texture && !texture->Empty()) {
        size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
}

}  // namespace zx
