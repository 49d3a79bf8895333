// The scene renderer's frame: the scene collected and sorted, the world drawn, then the canvases.
#include "platform/sdl/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace zx::sdl {
namespace {

// Bursts have no order of their own; they go over units, flags and arrows and under the number plates.
constexpr int kBurstSortingOrder = 7;

}  // namespace

// The object's placement within its parent; Collect multiplies these from the root down to reach
// world space.
Affine SceneRenderer::LocalOf(const GameObject& object) {
    const Transform& t = object.transform;
    return Affine::Local(t.localPosition, t.localRotationZ, t.localScale);
}

// The first matching type decides, and `order` is written only on a match. DrawPiece casts by the
// kind returned here, so a new kind needs a case in both.
std::optional<SceneRenderer::Kind> SceneRenderer::PieceKind(const Behaviour& c, int& order) {
    if (const auto* sprite = c.As<SpriteRenderer>()) {
        order = sprite->sortingOrder;
        return Kind::Sprite;
    }
    if (const auto* line = c.As<LineRenderer>()) {
        order = line->sortingOrder;
        return Kind::Line;
    }
    if (const auto* label = c.As<TextMesh>()) {
        order = label->sortingOrder;
        return Kind::Label;
    }
    if (c.As<ParticleBurst>()) {
        order = kBurstSortingOrder;
        return Kind::Burst;
    }
    if (const auto* skeleton = c.As<SkeletonAnimation>()) {
        order = skeleton->sortingOrder;
        return Kind::Skeleton;
    }
    return std::nullopt;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontPath)
    : painter_(renderer),
      stillPainter_(renderer),
      art_(renderer),
      text_(renderer, std::move(fontPath)),
      runtime_(renderer),
      still_(renderer) {
    // Pictures from art_ are forgotten by both painters, while the three callbacks below reach
    // only painter_.
    art_.beforeDestroy = [this](SDL_Texture* texture) {
        painter_.Forget(texture);
        stillPainter_.Forget(texture);
    };
    text_.beforeDestroy = [this](SDL_Texture* texture) { painter_.Forget(texture); };
    runtime_.changed = [this](SDL_Texture* texture) { painter_.Forget(texture); };
    still_.beforeChange = [this](SDL_Texture* texture) { painter_.Forget(texture); };
    // The software renderer copies an unscaled picture many times faster than it scales one.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    art_.SetExactSizes(software_);
    runtime_.SetExactSizes(software_);
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        Uint32 format = SDL_GetWindowPixelFormat(window);
        // Accepts four-byte pixels with at least 24 bits in use, such as RGB888 or ARGB8888.
        // RGB565 (two bytes) and RGB24 (three bytes) leave stillFormat_ as it was.
        if (SDL_BITSPERPIXEL(format) >= 24 && SDL_BYTESPERPIXEL(format) == 4 &&
            !SDL_ISPIXELFORMAT_INDEXED(format)) {
            stillFormat_ = format;
        }
    }
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
    Compose(engine, width, height);
    painter_.Flush();
}

void SceneRenderer::Record(Engine& engine, int width, int height, DisplayList& frame) {
    Compose(engine, width, height);
    painter_.TakeFrame(frame);
}

// Records a whole frame into painter_ without sending it; Draw then flushes the list and Record
// hands it over. The size, the world transform and the cull area are set first because DrawScene
// and Collect read them.
void SceneRenderer::Compose(Engine& engine, int width, int height) {
    width_ = width;
    height_ = height;
    painter_.SetArea(width, height);
    const Camera& camera = engine.MainCamera();
    // Half the view's height in world units is orthographicSize, so a height of 720 with size 5
    // gives 72 pixels a unit. A size of zero or less falls back to 1 instead of dividing by it.
    float ppu = camera.orthographicSize > 0 ? float(height) / (2 * camera.orthographicSize) : 1.0f;
    // World y points up and pixel y down, hence the negative scale. At 1280 x 720 with 72 pixels a
    // unit and the camera at (2, 1), the offsets are 496 and 432, which puts the camera's own
    // position at (640, 360), the centre.
    worldToPixels_ = {
        ppu, 0, 0, -ppu, width / 2.0f - camera.position.x * ppu, height / 2.0f + camera.position.y * ppu};
    // Moving in the frame before counts too: a screenshot composed between two frames of a zoom sees the
    // camera where the last frame left it.
    if (!(camera.position == lastCameraPosition_) || camera.orthographicSize != lastCameraSize_) {
        cameraMovedFrame_ = Time::frameCount;
        cameraFromPosition_ = lastCameraPosition_;
        cameraFromSize_ = lastCameraSize_;
    }
    lastCameraPosition_ = camera.position;
    lastCameraSize_ = camera.orthographicSize;
    // A move noted in frame 100 counts as moving in frames 100 and 101, and no longer in 102.
    cameraMoving_ = Time::frameCount - cameraMovedFrame_ <= 1;
    UpdateCullArea(camera);

    // A first pass finds the pictures not rasterised yet and makes them together; only then is the frame
    // recorded again, replacing the first pass, with every picture in place.
    art_.SetDeferring(true);
    DrawScene(engine);
    art_.SetDeferring(false);
    if (art_.HasDeferred()) {
        // Taking the list empties the painter, so the second pass does not land on top of the
        // first.
        painter_.TakeFrame(incomplete_);
        art_.RasteriseDeferred();
        DrawScene(engine);
    }
    // Done once here and not in DrawScene, which may run twice: a swap there would let the second
    // pass compare with the first instead of with the frame before.
    std::swap(lastPieceHashes_, pieceHashes_);
    text_.EndFrame();
    art_.EndFrame();
    runtime_.Sweep();
}

// Rebuilds both lists from the scene on every call, so it can be repeated within a frame. The
// order of drawing is the layering: background, world pieces, then canvases on top.
void SceneRenderer::DrawScene(Engine& engine) {
    int width = width_, height = height_;
    world_.clear();
    canvases_.clear();
    for (const auto& root : engine.Roots()) {
        Collect(*root, Affine{}, Depth{});
    }
    painter_.Gradient({0, 0}, {float(width), float(height)}, backgroundTop, background);
    // Lower orders are drawn first, and within one order the larger z, so smaller z ends up in
    // front. The stable sort leaves full ties in tree order, which keeps overlapping pieces from
    // swapping between frames.
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& x, const WorldItem& y) {
        return x.order != y.order ? x.order < y.order : x.z > y.z;
    });
    HashStillCandidates();
    // DrawStillWorld returns the index of the first item left to draw, so the loop covers only the
    // rest of the sorted list.
    for (size_t i = DrawStillWorld(engine.MainCamera()); i < world_.size(); ++i) {
        const WorldItem& item = world_[i];
        DrawPiece(item.kind, *item.component, worldToPixels_ * item.toWorld, worldToPixels_);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const CanvasItem& x, const CanvasItem& y) { return x.order < y.order; });
    float scale = float(height) / kCanvasHeight;
    // Canvas units start at the centre of the screen with y up, and the full height spans
    // kCanvasHeight units whatever the window's size; the width in units follows the window's
    // shape.
    Affine canvasToPixels{scale, 0, 0, -scale, width / 2.0f, height / 2.0f};
    for (const CanvasItem& canvas : canvases_) {
        DrawCanvasTree(*canvas.root, canvasToPixels, canvasToPixels);
    }
}

// Walks the tree parents first, adding pieces to world_ and canvas roots to canvases_. An inactive
// object hides everything below it.
void SceneRenderer::Collect(const GameObject& object, const Affine& parent, Depth depth) {
    if (!object.activeSelf()) {
        return;
    }
    const Transform& t = object.transform;
    Affine toWorld = parent * LocalOf(object);
    // Depth is carried apart from the 2D transform as a scale and an offset. Under a root at z 2
    // with z scale 0.5, a child at local z 4 lies at 0.5 * 4 + 2 = 4, given a starting scale of 1
    // and offset of 0.
    float z = depth.scale * t.localPosition.z + depth.offset;
    const size_t firstPiece = world_.size();
    for (const auto& owned : object.Components()) {
        const Behaviour* c = owned.get();
        // An object with a canvas is an interface tree, drawn in canvas units after the world.
        if (const auto* canvas = c->As<Canvas>()) {
            // Components listed before the canvas may already have added pieces for this object;
            // they are taken back so that they are not drawn in the world as well.
            world_.resize(firstPiece);
            if (canvas->enabled()) {
                canvases_.push_back({canvas->sortingOrder, &object});
            }
            // Returns even for a disabled canvas, so its children are not collected as world
            // pieces either. A canvas nested below this one gets no entry of its own.
            return;
        }
        int order = 0;
        auto kind = c->enabled() ? PieceKind(*c, order) : std::nullopt;
        if (kind && (!culling_ || InCullArea(*kind, *c, toWorld))) {
            // The item keeps a plain pointer to the component, so the scene must not lose
            // components between collecting and drawing.
            world_.push_back({order, z, *kind, c, toWorld});
        }
    }
    Depth below{depth.scale * t.localScale.z, z};
    for (const auto& child : object.Children()) {
        Collect(*child, toWorld, below);
    }
}

// The casts are unchecked and rely on `kind` having come from PieceKind for this same component.
// `toPixels` includes the object's own transform, `spaceToPixels` only that of the space around
// it, which lines alone receive as well.
void SceneRenderer::DrawPiece(Kind kind, const Behaviour& component, const Affine& toPixels,
                              const Affine& spaceToPixels) {
    switch (kind) {
        case Kind::Sprite:
            DrawSprite(static_cast<const SpriteRenderer&>(component), toPixels);
            break;
        case Kind::Line:
            DrawLine(static_cast<const LineRenderer&>(component), toPixels, spaceToPixels);
            break;
        case Kind::Label:
            DrawLabel(static_cast<const TextMesh&>(component), toPixels);
            break;
        case Kind::Burst:
            DrawBurst(static_cast<const ParticleBurst&>(component), toPixels);
            break;
        case Kind::Skeleton:
            DrawSkeleton(static_cast<const SkeletonAnimation&>(component), toPixels);
            break;
    }
}

}  // namespace zx::sdl
