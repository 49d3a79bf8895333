#include "engine/canvas/UI.h"

#include <cmath>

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

Vector2 Graphic::CanvasCenter() const {
    return CanvasCenter(CanvasRoot(*gameObject));
}

Vector2 Graphic::CanvasSize() const {
    return CanvasSize(CanvasRoot(*gameObject));
}

bool Graphic::Contains(Vector2 canvasPoint) const {
    return Contains(canvasPoint, CanvasRoot(*gameObject));
}

Vector2 Graphic::CanvasCenter(const GameObject* root) const {
    Vector3 p = transform().Position();
    if (root && root != gameObject) {
        p = root->transform.InverseTransformPoint(p);
    } else if (root == gameObject) {
        p = {0, 0, 0};
    }
    return {p.x, p.y};
}

Vector2 Graphic::CanvasSize(const GameObject* root) const {
    Vector3 scale = transform().LossyScale();
    if (root) {
        Vector3 rootScale = root->transform.LossyScale();
        scale = {rootScale.x == 0 ? 0 : scale.x / rootScale.x, rootScale.y == 0 ? 0 : scale.y / rootScale.y,
                 1};
    }
    return {std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
}

bool Graphic::Contains(Vector2 canvasPoint, const GameObject* canvasRoot) const {
    Vector2 c = CanvasCenter(canvasRoot);
    Vector2 s = CanvasSize(canvasRoot);
    return std::abs(canvasPoint.x - c.x) <= s.x / 2 && std::abs(canvasPoint.y - c.y) <= s.y / 2;
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEvent& event) {
    bool wasPressed = pressed_;
    pressed_ = false;
    const Graphic* graphic = gameObject->GetComponent<Graphic>();
    if (wasPressed && (!graphic || graphic->Contains(event.canvas))) {
        Click();
    }
}

void Button::Click() {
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
