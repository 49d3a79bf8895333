// Routes the frame's pointer actions: to the front screen element that handles them, else as world taps.
#pragma once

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

    GameObject* Pressed() const { return pressed_.Get(); }

    // Active canvases, kept as they are enabled so a pointer action need not search the whole tree.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

  private:
    void Down(const PointerEvent& event, Physics& physics, const Camera& camera);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);

    std::vector<Ref<Canvas>> canvases_;
    Ref<GameObject> pressed_;
    Ref<GameObject> hovered_;
    Ref<GameObject> worldPressed_;  // the scene object a press outside the interface began on
};

}  // namespace zx
