#include "engine/canvas/EventSystem.h"

#include <algorithm>
#include <span>
#include <vector>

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

// Later siblings draw on top, so the last hit in tree order is the front one, for each of the points.
// `parent` is where the parent sits in its canvas root's units; an object with a Canvas is a root itself.
void FindFront(GameObject& object, std::span<const Vector2> points, const CanvasPlacement& parent,
               std::span<GameObject*> fronts) {
    const Graphic* graphic = nullptr;
    bool root = false;
    for (const auto& c : object.Components()) {
        if (!graphic) {
            graphic = c->As<Graphic>();
        }
        root = root || c->As<Canvas>() != nullptr;
    }
    const CanvasPlacement placement = root ? CanvasPlacement::AtRoot(&object) : parent.Then(object.transform);
    if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled()) {
        for (size_t k = 0; k < points.size(); ++k) {
            if (graphic->Contains(points[k], placement)) {
                fronts[k] = &object;
            }
        }
    }
    for (size_t i = 0; i < object.Children().size(); ++i) {
        GameObject& child = *object.Children()[i];
        if (child.ActiveInHierarchy()) {
            FindFront(child, points, placement, fronts);
        }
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
    return HandlersAt(std::span(&canvasPoint, 1)).front();
}

std::vector<GameObject*> EventSystem::HandlersAt(std::span<const Vector2> canvasPoints) const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& canvas : canvases_) {
        if (canvas && canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas.Get());
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> handlers(canvasPoints.size(), nullptr);
    std::vector<GameObject*> fronts(canvasPoints.size());
    for (Canvas* canvas : canvases) {
        std::fill(fronts.begin(), fronts.end(), nullptr);
        FindFront(*canvas->gameObject, canvasPoints, CanvasPlacement{}, fronts);
        for (size_t k = 0; k < fronts.size(); ++k) {
            if (fronts[k]) {
                handlers[k] = HandlerOf(fronts[k]);
            }
        }
    }
    return handlers;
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
    std::vector<Vector2> points;
    if (held_) {
        // Every element on the segment is entered in order, as a slower finger would have.
        Vector2 way = event.canvas - from;
        int steps = static_cast<int>(way.Magnitude() / kDragSampleSpacing);
        for (int i = 1; i <= steps; ++i) {
            points.push_back(from + way * (static_cast<float>(i) / static_cast<float>(steps + 1)));
        }
    }
    points.push_back(event.canvas);
    // One walk finds the element under every point. Moving onto another element runs hooks, which may change
    // the interface, so the points after such a move are looked up again.
    size_t next = 0;
    while (next < points.size()) {
        std::vector<GameObject*> handlers = HandlersAt(std::span(points).subspan(next));
        size_t done = points.size();
        for (size_t k = 0; k < handlers.size(); ++k) {
            const size_t at = next + k;
            const bool moves = handlers[k] != hovered_.Get();
            Hover(handlers[k],
                  at + 1 == points.size() ? event : PointerEvent{CanvasToScreen(points[at]), points[at]});
            if (moves) {
                done = at + 1;
                break;
            }
        }
        next = done;
    }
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
