// Routes the frame's pointer actions: to the front screen element that handles them, else as world taps.
#pragma once

#include <span>
#include <vector>

#include "engine/canvas/Input.h"
#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class Camera;
class Physics;

class EventSystem {
  public:
    void Process(const Input& input, Physics& physics, const Camera& camera);

    static Vector2 ScreenToCanvas(Vector2 screen);
    static Vector2 CanvasToScreen(Vector2 canvas);
    // The front element under a canvas point whose object or a parent handles pointer events.
    GameObject* HandlerAt(Vector2 canvasPoint) const;
    // The same for each of several points, found in one walk of each canvas.
    std::vector<GameObject*> HandlersAt(std::span<const Vector2> canvasPoints) const;

    GameObject* Pressed() const { return pressed_.Get(); }

    // Active canvases, kept as they are enabled so a pointer action need not search the whole tree.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

  private:
    void Down(const PointerEvent& event, Physics& physics, const Camera& camera);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);
    void Hover(GameObject* handler, const PointerEvent& event);

    std::vector<Ref<Canvas>> canvases_;
    bool held_ = false;   // a press is down; one pointer at a time
    Vector2 lastCanvas_;  // where the pointer was last seen
    Ref<GameObject> pressed_;
    Ref<GameObject> hovered_;
    Ref<GameObject> worldPressed_;  // the scene object a press outside the interface began on
};

}  // namespace zx
