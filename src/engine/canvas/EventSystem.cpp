#include "engine/canvas/EventSystem.h"

#include <algorithm>

#include "engine/canvas/Camera.h"
#include "engine/canvas/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

namespace zx {
namespace {

float CanvasScale() {
    return float(Screen::height) / kCanvasHeight;
}

// A drag samples the way between two pointer positions at this spacing, in canvas units, so a swipe
// faster than the frame rate still crosses every element it passes over.
constexpr float kDragSampleSpacing = 20;

GameObject* HandlerOf(GameObject* object) {
    for (GameObject* at = object; at; at = at->Parent()) {
        for (const auto& c : at->Components()) {
            if (c->HandlesPointer() && c->IsActiveAndEnabled()) {
                return at;
            }
        }
        if (at->GetComponent<Canvas>()) {
            return nullptr;
        }
    }
    return nullptr;
}

// Later siblings draw on top, so the last hit in tree order is the front one. `placement` is where the
// object sits in its canvas root's units; an object with a Canvas of its own is the root of its subtree.
void FindFront(GameObject& object, Vector2 point, const CanvasPlacement& placement, GameObject*& front) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Graphic* graphic = nullptr;
    for (const auto& c : object.Components()) {
        if (!graphic) {
            graphic = c->As<Graphic>();
        }
    }
    if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
        graphic->Contains(point, placement)) {
        front = &object;
    }
    for (size_t i = 0; i < object.Children().size(); ++i) {
        GameObject& child = *object.Children()[i];
        if (!child.ActiveInHierarchy()) {
            continue;
        }
        bool root = false;
        for (const auto& c : child.Components()) {
            root = root || c->As<Canvas>() != nullptr;
        }
        FindFront(child, point, root ? CanvasPlacement::AtRoot(&child) : placement.Then(child.transform),
                  front);
    }
}

// Scene objects outside the interface: every active behaviour on the object hears the press and release.
void SendToAll(GameObject* object, void (Behaviour::*hook)()) {
    if (!object) {
        return;
    }
    Ref<GameObject> alive(object);
    const auto& components = object->Components();
    for (size_t i = 0; alive && i < components.size(); ++i) {
        if (components[i]->IsActiveAndEnabled()) {
            (components[i].get()->*hook)();
        }
    }
}

template <class Hook>
void SendTo(GameObject* object, Hook hook, const PointerEvent& event) {
    if (!object) {
        return;
    }
    Ref<GameObject> alive(object);
    const auto& components = object->Components();
    for (size_t i = 0; alive && i < components.size(); ++i) {
        Behaviour& b = *components[i];
        if (b.HandlesPointer() && b.IsActiveAndEnabled()) {
            (b.*hook)(event);
        }
    }
}

}  // namespace

Vector2 EventSystem::ScreenToCanvas(Vector2 screen) {
    float scale = CanvasScale();
    return {(screen.x - Screen::width / 2.0f) / scale, (Screen::height / 2.0f - screen.y) / scale};
}

Vector2 EventSystem::CanvasToScreen(Vector2 canvas) {
    float scale = CanvasScale();
    return {canvas.x * scale + Screen::width / 2.0f, Screen::height / 2.0f - canvas.y * scale};
}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.emplace_back(&canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

GameObject* EventSystem::HandlerAt(Vector2 canvasPoint) const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& canvas : canvases_) {
        if (canvas && canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas.Get());
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    GameObject* handler = nullptr;
    for (Canvas* canvas : canvases) {
        GameObject* front = nullptr;
        FindFront(*canvas->gameObject, canvasPoint, CanvasPlacement::AtRoot(canvas->gameObject), front);
        if (front) {
            handler = HandlerOf(front);
        }
    }
    return handler;
}

void EventSystem::Process(const Input& input, Physics& physics, const Camera& camera) {
    for (const PointerAction& action : input.Actions()) {
        PointerEvent event{action.screen, ScreenToCanvas(action.screen)};
        switch (action.kind) {
            case PointerAction::Kind::Down:
                Down(event, physics, camera);
                break;
            case PointerAction::Kind::Move:
                Move(event);
                break;
            case PointerAction::Kind::Up:
                Up(event);
                break;
        }
    }
}

void EventSystem::Down(const PointerEvent& event, Physics& physics, const Camera& camera) {
    // A second finger (or a press that arrives before the first one's release) would start a new
    // gesture in the middle of the first; it is ignored, and the release still goes to the first.
    if (held_) {
        return;
    }
    held_ = true;
    lastCanvas_ = event.canvas;
    GameObject* handler = HandlerAt(event.canvas);
    pressed_ = handler;
    hovered_ = handler;
    if (handler) {
        SendTo(handler, &Behaviour::OnPointerDown, event);
        return;
    }
    Vector3 world = camera.ScreenToWorldPoint(event.screen);
    Collider2D* target = physics.TouchTarget({world.x, world.y});
    if (!target) {
        return;
    }
    Ref<GameObject> object(target->gameObject);
    physics.Tap({world.x, world.y});
    if (object) {
        worldPressed_ = object;
        SendToAll(object.Get(), &Behaviour::OnMouseDown);
    }
}

void EventSystem::Move(const PointerEvent& event) {
    Vector2 from = lastCanvas_;
    lastCanvas_ = event.canvas;
    if (held_) {
        // Every element on the segment is entered in order, as a slower finger would have.
        Vector2 way = event.canvas - from;
        int steps = static_cast<int>(way.Magnitude() / kDragSampleSpacing);
        for (int i = 1; i <= steps; ++i) {
            Vector2 at = from + way * (static_cast<float>(i) / static_cast<float>(steps + 1));
            Hover(HandlerAt(at), {CanvasToScreen(at), at});
        }
    }
    Hover(HandlerAt(event.canvas), event);
}

void EventSystem::Hover(GameObject* handler, const PointerEvent& event) {
    if (handler == hovered_.Get()) {
        return;
    }
    SendTo(hovered_.Get(), &Behaviour::OnPointerExit, event);
    hovered_ = handler;
    SendTo(handler, &Behaviour::OnPointerEnter, event);
}

void EventSystem::Up(const PointerEvent& event) {
    held_ = false;
    lastCanvas_ = event.canvas;
    GameObject* pressed = pressed_.Get();
    pressed_ = nullptr;
    SendTo(pressed, &Behaviour::OnPointerUp, event);
    GameObject* worldPressed = worldPressed_.Get();
    worldPressed_ = nullptr;
    SendToAll(worldPressed, &Behaviour::OnMouseUp);
}

}  // namespace zx
