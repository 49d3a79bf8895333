// Screen-interface elements on a 1080 x 1920 reference canvas: images, text labels and buttons.
#pragma once

#include <memory>
#include <string>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/canvas/Texture2D.h"
#include "engine/scene/Behaviour.h"

namespace zx {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

struct PointerEvent {
    Vector2 screen;  // pixels, origin top left
    Vector2 canvas;  // canvas units, origin at the centre, y up
};

// Root of a screen tree; elements below it are placed in canvas units relative to it.
class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
};

// Where an object sits in the units of its canvas root (the nearest object with a Canvas at or above it):
// its local space mapped as canvas = (a*u + b*v + x, c*u + d*v + y), and the scales multiplied down from the
// root. Built top-down, so a walk down a canvas carries it along at one step per object.
struct CanvasPlacement {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    Vector2 scale{1, 1};
    // The root is scaled to nothing along x or y: nothing under it has any extent there.
    bool flatX = false, flatY = false;

    // The placement at a root itself.
    static CanvasPlacement AtRoot(const GameObject* root);
    // The placement of a child with this transform.
    CanvasPlacement Then(const Transform& local) const;
    // The placement of `object` under `root` (null: in the world).
    static CanvasPlacement Of(const GameObject& object, const GameObject* root);
};

// Anything drawn on a canvas with a rectangle that can catch the pointer.
class Graphic : public Behaviour {
  public:
    Vector2 size{100, 100};
    Color color = Color::White();
    bool raycastTarget = true;

    // Centre and size in canvas units, through the parents' scales.
    Vector2 CanvasCenter() const;
    Vector2 CanvasSize() const;
    bool Contains(Vector2 canvasPoint) const;
    // The same for this graphic's object placed as given, which a walk down a canvas already knows.
    bool Contains(Vector2 canvasPoint, const CanvasPlacement& placement) const;

  private:
    CanvasPlacement Placement() const;
    Vector2 CanvasSize(const CanvasPlacement& placement) const;
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // art name under data/art, empty for a plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
};

// Shows a texture made at run time (a downloaded picture, a video frame); nothing while it has none.
class RawImage : public Graphic {
  public:
    std::shared_ptr<const Texture2D> texture;

    // Takes the texture's own pixel size as the element's size.
    void SetNativeSize();
};

class Text : public Graphic {
  public:
    enum class Align { Left, Center, Right };

    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;
    Align alignment = Align::Center;
    bool outline = false;
};

// Raises onClick when a press that began on it is released over it.
class Button : public Behaviour {
  public:
    Event<> onClick;
    bool interactable = true;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent& event) override;
    // What a release over the button does; scripts call it through the same path.
    void Click();

    bool IsPressed() const { return pressed_; }

  private:
    bool pressed_ = false;
};

}  // namespace zx
