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
#include "platform/sdl/render/ContentHash.h"

namespace zx::sdl {
namespace {

// DejaVu's line advance is about 1.16 em; labels given a line height use this to pick the font size.
constexpr float kLineToEm = 1.16f;
constexpr float kPi = 3.14159265358979f;
// Never shrink an overflowing single line below this share of its size: past it the box is simply too small.
constexpr float kMinShrink = 0.6f;
const Color kOutline{0.13f, 0.09f, 0.22f, 1};
// Bursts have no order of their own; they go over units, flags and arrows and under the number plates.
constexpr int kBurstSortingOrder = 7;

Affine LocalOf(const GameObject& object) {
    const Transform& t = object.transform;
    return Affine::Local(t.localPosition, t.localRotationZ, t.localScale);
}

// Steady sizes render exactly; sizes that keep changing (a scale tween) snap to steps of about 9%
// so they reuse a few textures instead of making one per frame.
float RasterFontPixels(float wanted) {
    if (!(wanted >= 1)) {
        return 0;
    }
    float whole = std::round(wanted);
    if (wanted <= 16 || std::abs(wanted - whole) < 0.05f) {
        return whole;
    }
    return std::round(std::exp2(std::round(std::log2(wanted) * 8) / 8));
}

TextPainter::Align ToAlign(Text::Align align) {
    switch (align) {
        case Text::Align::Left:
            return TextPainter::Align::Left;
        case Text::Align::Right:
            return TextPainter::Align::Right;
        case Text::Align::Center:
            break;
    }
    return TextPainter::Align::Center;
}

bool AxisAligned(const Affine& m) {
    return std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f;
}

// A still picture is worth making for at least this many pieces: one alone is one copy either way.
constexpr size_t kFewestStillPieces = 2;

StillWorld::Area ViewOf(Vector3 position, float size, float aspect) {
    return {position.x - size * aspect, position.y - size, position.x + size * aspect, position.y + size};
}

}  // namespace

std::optional<SceneRenderer::Kind> SceneRenderer::PieceKind(const Behaviour& c, int& order) {
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&c)) {
        order = sprite->sortingOrder;
        return Kind::Sprite;
    }
    if (const auto* line = dynamic_cast<const LineRenderer*>(&c)) {
        order = line->sortingOrder;
        return Kind::Line;
    }
    if (const auto* label = dynamic_cast<const TextMesh*>(&c)) {
        order = label->sortingOrder;
        return Kind::Label;
    }
    if (dynamic_cast<const ParticleBurst*>(&c)) {
        order = kBurstSortingOrder;
        return Kind::Burst;
    }
    if (const auto* skeleton = dynamic_cast<const SkeletonAnimation*>(&c)) {
        order = skeleton->sortingOrder;
        return Kind::Skeleton;
    }
    return std::nullopt;
}

std::array<Vector2, 4> RectCorners(const Affine& toPixels, Vector2 center, Vector2 size) {
    float hw = size.x / 2, hh = size.y / 2;
    return {toPixels.Apply({center.x - hw, center.y + hh}), toPixels.Apply({center.x + hw, center.y + hh}),
            toPixels.Apply({center.x + hw, center.y - hh}), toPixels.Apply({center.x - hw, center.y - hh})};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontPath)
    : painter_(renderer),
      stillPainter_(renderer),
      art_(renderer),
      text_(renderer, std::move(fontPath)),
      runtime_(renderer),
      still_(renderer) {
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

void SceneRenderer::Compose(Engine& engine, int width, int height) {
    width_ = width;
    height_ = height;
    painter_.SetArea(width, height);
    const Camera& camera = engine.MainCamera();
    float ppu = camera.orthographicSize > 0 ? float(height) / (2 * camera.orthographicSize) : 1.0f;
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
    cameraMoving_ = Time::frameCount - cameraMovedFrame_ <= 1;

    // A first pass finds the pictures not rasterised yet and makes them together; only then is the frame
    // recorded again, replacing the first pass, with every picture in place.
    art_.SetDeferring(true);
    DrawScene(engine);
    art_.SetDeferring(false);
    if (art_.HasDeferred()) {
        painter_.TakeFrame(incomplete_);
        art_.RasteriseDeferred();
        DrawScene(engine);
    }
    std::swap(lastPieceHashes_, pieceHashes_);
    text_.EndFrame();
    art_.EndFrame();
    runtime_.Sweep();
}

void SceneRenderer::DrawScene(Engine& engine) {
    int width = width_, height = height_;
    world_.clear();
    canvases_.clear();
    for (const auto& root : engine.Roots()) {
        Collect(*root, Affine{}, Depth{});
    }
    painter_.Gradient({0, 0}, {float(width), float(height)}, backgroundTop, background);
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& x, const WorldItem& y) {
        return x.order != y.order ? x.order < y.order : x.z > y.z;
    });
    HashStillCandidates();
    for (size_t i = DrawStillWorld(engine.MainCamera()); i < world_.size(); ++i) {
        const WorldItem& item = world_[i];
        DrawPiece(item.kind, *item.component, worldToPixels_ * item.toWorld, worldToPixels_);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const CanvasItem& x, const CanvasItem& y) { return x.order < y.order; });
    float scale = float(height) / kCanvasHeight;
    Affine canvasToPixels{scale, 0, 0, -scale, width / 2.0f, height / 2.0f};
    for (const CanvasItem& canvas : canvases_) {
        DrawCanvasTree(*canvas.root, canvasToPixels, canvasToPixels);
    }
}

void SceneRenderer::HashStillCandidates() {
    pieceHashes_.clear();
    // Only the software renderer keeps a still picture; the others would hash every road each frame for none.
    if (!software_) {
        return;
    }
    for (const WorldItem& item : world_) {
        ContentHash hash;
        hash.Add(item.kind).Add(item.order).Add(item.toWorld);
        if (item.kind == Kind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*item.component);
            hash.Bytes(sprite.sprite.data(), sprite.sprite.size())
                .Add(sprite.size)
                .Add(sprite.color)
                .Add(sprite.flipX);
        } else if (item.kind == Kind::Line) {
            const auto& line = static_cast<const LineRenderer&>(*item.component);
            hash.Bytes(line.positions.data(), line.positions.size() * sizeof(Vector3))
                .Add(line.useWorldSpace)
                .Add(line.width)
                .Add(line.color);
        } else {
            return;
        }
        pieceHashes_.push_back(hash.Value());
    }
}

size_t SceneRenderer::DrawStillWorld(const Camera& camera) {
    if (!software_ || !cameraMoving_ || width_ <= 0 || height_ <= 0) {
        still_.Drop();
        return 0;
    }
    float ppu = worldToPixels_.a, aspect = float(width_) / float(height_);
    StillWorld::Area view = ViewOf(camera.position, camera.orthographicSize, aspect);
    if (!still_.Fits(pieceHashes_, view, ppu)) {
        still_.Drop();
        // Only pieces that looked the same in the frame before go in.
        size_t steady = 0;
        while (steady < pieceHashes_.size() && steady < lastPieceHashes_.size() &&
               pieceHashes_[steady] == lastPieceHashes_[steady]) {
            ++steady;
        }
        // The first piece is the ground the picture is cut from: an upright sprite.
        if (steady < kFewestStillPieces || world_[0].kind != Kind::Sprite ||
            !AxisAligned(world_[0].toWorld)) {
            return 0;
        }
        const auto& first = static_cast<const SpriteRenderer&>(*world_[0].component);
        auto corners = RectCorners(world_[0].toWorld, {0, 0}, first.size);
        StillWorld::Area ground{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                                std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
        // Only a camera on its way to where its tweens take it: one set down elsewhere (a level loaded
        // after a zoom) would have a picture made for a zoom that is over.
        float targetSize = camera.targetOrthographicSize.value_or(camera.orthographicSize);
        Vector3 targetPosition = camera.targetPosition.value_or(camera.position);
        bool closer =
            std::abs(camera.orthographicSize - targetSize) < std::abs(cameraFromSize_ - targetSize) ||
            Vector2::Distance(camera.position.XY(), targetPosition.XY()) <
                Vector2::Distance(cameraFromPosition_.XY(), targetPosition.XY());
        if (!closer || !(targetSize > 0)) {
            return 0;
        }
        StillWorld::Area target = ViewOf(targetPosition, targetSize, aspect);
        auto plan = StillWorld::PlanFor(view, ppu, target, float(height_) / (2 * targetSize), ground,
                                        int64_t(width_) * height_);
        if (!plan) {
            return 0;
        }
        Affine toPicture = StillWorld::WorldToPicture(plan->area, plan->pixelsPerUnit);
        out_ = &stillPainter_;
        stillPainter_.SetArea(plan->width, plan->height);
        for (size_t i = 0; i < steady; ++i) {
            DrawPiece(world_[i].kind, *world_[i].component, toPicture * world_[i].toWorld, toPicture);
        }
        stillPainter_.TakeFrame(stillList_);
        out_ = &painter_;
        // A first pass that is missing pictures is drawn again once they are made.
        if (art_.Deferring() && art_.HasDeferred()) {
            return 0;
        }
        auto pixelsOf = [this](SDL_Texture* texture) {
            const SDL_Surface* pixels = art_.PixelsOf(texture);
            return pixels ? pixels : stillPainter_.PixelsOf(texture);
        };
        std::vector<uint64_t> held(pieceHashes_.begin(), pieceHashes_.begin() + long(steady));
        if (!still_.Make(*plan, std::move(held), stillList_, stillFormat_, pixelsOf, helper_)) {
            return 0;
        }
    }
    const StillWorld::Plan& made = still_.Made();
    float right = made.area.left + float(made.width) / made.pixelsPerUnit;
    float bottom = made.area.top - float(made.height) / made.pixelsPerUnit;
    out_->Quad(
        still_.Texture(),
        {worldToPixels_.Apply({made.area.left, made.area.top}), worldToPixels_.Apply({right, made.area.top}),
         worldToPixels_.Apply({right, bottom}), worldToPixels_.Apply({made.area.left, bottom})},
        Color::White());
    return still_.Count();
}

void SceneRenderer::Collect(const GameObject& object, const Affine& parent, Depth depth) {
    if (!object.activeSelf()) {
        return;
    }
    const Transform& t = object.transform;
    Affine toWorld = parent * LocalOf(object);
    float z = depth.scale * t.localPosition.z + depth.offset;
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        if (canvas->enabled()) {
            canvases_.push_back({canvas->sortingOrder, &object});
        }
        return;
    }
    for (const auto& owned : object.Components()) {
        const Behaviour* c = owned.get();
        int order = 0;
        if (auto kind = c->enabled() ? PieceKind(*c, order) : std::nullopt) {
            world_.push_back({order, z, *kind, c, toWorld});
        }
    }
    Depth below{depth.scale * t.localScale.z, z};
    for (const auto& child : object.Children()) {
        Collect(*child, toWorld, below);
    }
}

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

void SceneRenderer::Placeholder(const std::array<Vector2, 4>& corners, Color color) {
    Color tint{(color.r + 1) / 2, color.g * 0.45f, (color.b + 1) / 2, color.a * 0.8f};
    out_->Quad(nullptr, corners, tint);
}

void SceneRenderer::Picture(const std::string& sprite, const std::array<Vector2, 4>& corners, Color color,
                            std::array<float, 4> uv) {
    if (sprite.empty()) {
        out_->Quad(nullptr, corners, color, uv);
        return;
    }
    const ArtLibrary::Info& info = art_.Describe(sprite);
    if (!info.found) {
        Placeholder(corners, color);
        return;
    }
    float spanU = std::max(0.01f, uv[2] - uv[0]), spanV = std::max(0.01f, uv[3] - uv[1]);
    float across = Vector2::Distance(corners[0], corners[1]) / spanU;
    float down = Vector2::Distance(corners[0], corners[3]) / spanV;
    float scale = std::max(across / info.width, down / info.height);
    const ArtLibrary::Texture* texture = art_.Get(sprite, scale * std::max(info.width, info.height));
    if (!texture) {
        if (!art_.Deferring()) {
            Placeholder(corners, color);
        }
        return;
    }
    out_->Quad(texture->texture, corners, color, uv);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, const Affine& toPixels) {
    // A sprite renderer with no picture shows nothing (unlike an interface image, which is a plain box).
    if (sprite.sprite.empty()) {
        return;
    }
    Affine placed = sprite.flipX ? toPixels * Affine::Scale(-1, 1) : toPixels;
    Picture(sprite.sprite, RectCorners(placed, {0, 0}, sprite.size), sprite.color);
}

void SceneRenderer::DrawLine(const LineRenderer& line, const Affine& toPixels, const Affine& spaceToPixels) {
    const Affine& placed = line.useWorldSpace ? spaceToPixels : toPixels;
    std::vector<Vector2> points;
    points.reserve(line.positions.size());
    for (const Vector3& p : line.positions) {
        points.push_back(placed.Apply(p.XY()));
    }
    out_->Polyline(points, line.width * spaceToPixels.ScaleX(), line.color);
}

void SceneRenderer::DrawLabel(const TextMesh& label, const Affine& toPixels) {
    float fontPixels = label.characterSize * toPixels.ScaleY() / kLineToEm;
    Label(label.text, fontPixels, label.outline, label.color, toPixels, {0, 0}, TextPainter::Align::Center,
          0);
}

void SceneRenderer::DrawBurst(const ParticleBurst& burst, const Affine& toPixels) {
    if (!burst.IsPlaying() || burst.lifetime <= 0) {
        return;
    }
    SDL_Texture* dot = burst.sprite.empty() ? painter_.DotTexture() : nullptr;
    const auto& particles = burst.Particles();
    for (size_t i = 0; i < particles.size(); ++i) {
        const auto& p = particles[i];
        float t = p.age / burst.lifetime;
        if (t >= 1) {
            continue;
        }
        Color color = burst.color;
        color.a *= std::min(1.0f, (1 - t) * 2.5f);
        float side = burst.size * (1 - 0.35f * t);
        float spin = burst.sprite.empty() ? 0.0f : (i % 2 ? 1.0f : -1.0f) * t * 240;
        Affine at = toPixels * Affine::Translate(p.position) * Affine::Rotate(spin);
        auto corners = RectCorners(at, {0, 0}, {side, side});
        if (dot) {
            out_->Quad(dot, corners, color);
        } else {
            Picture(burst.sprite, corners, color);
        }
    }
}

void SceneRenderer::DrawSkeleton(const SkeletonAnimation& skeleton, const Affine& toPixels) {
    const SkeletonData* data = skeleton.Data();
    if (!data) {
        Placeholder(RectCorners(toPixels, {0, 0.5f}, {1, 1}), Color::White());
        return;
    }
    const auto& bones = skeleton.WorldMatrices();
    const auto& slots = skeleton.SlotPoses();
    for (size_t i = 0; i < data->slots.size() && i < slots.size(); ++i) {
        const SlotData& slot = data->slots[i];
        if (slots[i].sprite.empty() || slot.bone < 0 || size_t(slot.bone) >= bones.size()) {
            continue;
        }
        const BoneWorld& bone = bones[slot.bone];
        Affine placed = toPixels * Affine{bone.a, bone.b, bone.c, bone.d, bone.x, bone.y};
        Picture(slots[i].sprite, RectCorners(placed, slot.offset, slot.size), slots[i].color);
    }
}

void SceneRenderer::DrawCanvasTree(const GameObject& object, const Affine& toPixels,
                                   const Affine& canvasToPixels) {
    if (!object.activeSelf()) {
        return;
    }
    for (const auto& owned : object.Components()) {
        const Behaviour* c = owned.get();
        if (!c->enabled()) {
            continue;
        }
        int order = 0;
        if (const auto* image = dynamic_cast<const Image*>(c)) {
            DrawImage(*image, toPixels);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
            DrawRawImage(*raw, toPixels);
        } else if (const auto* text = dynamic_cast<const zx::Text*>(c)) {
            DrawText(*text, toPixels);
        } else if (auto kind = PieceKind(*c, order)) {
            DrawPiece(*kind, *c, toPixels, canvasToPixels);
        }
    }
    for (const auto& child : object.Children()) {
        DrawCanvasTree(*child, toPixels * LocalOf(*child), canvasToPixels);
    }
}

void SceneRenderer::DrawRawImage(const RawImage& image, const Affine& toPixels) {
    auto corners = RectCorners(toPixels, {0, 0}, image.size);
    float across = Vector2::Distance(corners[0], corners[1]),
          down = Vector2::Distance(corners[0], corners[3]);
    if (SDL_Texture* texture = runtime_.Get(image.texture, across, down)) {
        out_->Quad(texture, corners, image.color);
    }
}

void SceneRenderer::DrawImage(const Image& image, const Affine& toPixels) {
    Vector2 size = image.size;
    const ArtLibrary::Info* info = image.sprite.empty() ? nullptr : &art_.Describe(image.sprite);
    if (info && info->found && image.preserveAspect) {
        float fit = std::min(size.x / info->width, size.y / info->height);
        size = {info->width * fit, info->height * fit};
    }
    if (image.type == Image::Type::Simple) {
        if (info && info->found && info->slice > 0 && !image.preserveAspect) {
            NineSlice(image.sprite, *info, toPixels, size, image.color);
        } else {
            Picture(image.sprite, RectCorners(toPixels, {0, 0}, size), image.color);
        }
        return;
    }
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            Picture(image.sprite,
                    RectCorners(toPixels, {-size.x / 2 * (1 - amount), 0}, {size.x * amount, size.y}),
                    image.color, {0, 0, amount, 1});
            break;
        case Image::FillMethod::Vertical:
            Picture(image.sprite,
                    RectCorners(toPixels, {0, -size.y / 2 * (1 - amount)}, {size.x, size.y * amount}),
                    image.color, {0, 1 - amount, 1, 1});
            break;
        case Image::FillMethod::Radial360:
            RadialFill(image.sprite, toPixels, size, amount, image.color);
            break;
    }
}

void SceneRenderer::NineSlice(const std::string& sprite, const ArtLibrary::Info& info, const Affine& toPixels,
                              Vector2 size, Color color) {
    float border = std::min({info.slice, size.x / 2, size.y / 2});
    float pixelsPerUnit = std::max(toPixels.ScaleX(), toPixels.ScaleY());
    float artToPixels = pixelsPerUnit * border / info.slice;
    const ArtLibrary::Texture* texture = art_.Get(sprite, artToPixels * std::max(info.width, info.height));
    if (!texture) {
        if (!art_.Deferring()) {
            Placeholder(RectCorners(toPixels, {0, 0}, size), color);
        }
        return;
    }
    float hw = size.x / 2, hh = size.y / 2;
    const float xs[4] = {-hw, -hw + border, hw - border, hw};
    const float ys[4] = {hh, hh - border, -hh + border, -hh};
    const float us[4] = {0, info.slice / info.width, 1 - info.slice / info.width, 1};
    const float vs[4] = {0, info.slice / info.height, 1 - info.slice / info.height, 1};
    // Snapping the grid to whole pixels keeps the nine pieces from leaving hairline gaps.
    bool snap = AxisAligned(toPixels);
    auto at = [&](int i, int j) {
        Vector2 p = toPixels.Apply({xs[i], ys[j]});
        return snap ? Vector2{std::round(p.x), std::round(p.y)} : p;
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] < 1e-3f || ys[j] - ys[j + 1] < 1e-3f) {
                continue;
            }
            out_->Quad(texture->texture, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, color,
                       {us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    }
}

void SceneRenderer::RadialFill(const std::string& sprite, const Affine& toPixels, Vector2 size, float amount,
                               Color color) {
    SDL_Texture* texture = nullptr;
    if (!sprite.empty()) {
        const ArtLibrary::Info& info = art_.Describe(sprite);
        float pixels = std::max(size.x * toPixels.ScaleX(), size.y * toPixels.ScaleY());
        const ArtLibrary::Texture* found = info.found ? art_.Get(sprite, pixels) : nullptr;
        if (!found) {
            if (!art_.Deferring() || !info.found) {
                Placeholder(RectCorners(toPixels, {0, 0}, size), color);
            }
            return;
        }
        texture = found->texture;
    }
    // A fan from the centre, clockwise from the top; the rectangle's corners are rays of their own
    // so the edge stays straight.
    float hw = size.x / 2, hh = size.y / 2;
    float end = amount * 2 * kPi;
    float corner = std::atan2(hw, hh);
    std::vector<float> angles;
    for (int i = 0; i <= 48; ++i) {
        angles.push_back(end * float(i) / 48);
    }
    for (float c : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
        if (c < end) {
            angles.push_back(c);
        }
    }
    std::sort(angles.begin(), angles.end());
    SDL_Color tint = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](Vector2 local) {
        Vector2 p = toPixels.Apply(local);
        // SDL refuses texture coordinates a rounding error outside [0, 1].
        float u = std::clamp(hw > 0 ? (local.x + hw) / (2 * hw) : 0.5f, 0.0f, 1.0f);
        float v = std::clamp(hh > 0 ? (hh - local.y) / (2 * hh) : 0.5f, 0.0f, 1.0f);
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, tint, SDL_FPoint{u, v}});
    };
    vertex({0, 0});
    for (float angle : angles) {
        float sx = std::sin(angle), sy = std::cos(angle);
        float reach = std::min(std::abs(sx) > 1e-6f ? hw / std::abs(sx) : 1e9f,
                               std::abs(sy) > 1e-6f ? hh / std::abs(sy) : 1e9f);
        vertex({sx * reach, sy * reach});
    }
    for (int i = 1; i + 1 < int(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    out_->Triangles(texture, vertices, indices);
}

void SceneRenderer::DrawText(const zx::Text& text, const Affine& toPixels) {
    float fontPixels = text.fontSize * toPixels.ScaleY();
    float boxPixels = text.size.x * toPixels.ScaleX();
    if (text.text.find('\n') == std::string::npos && boxPixels > 0) {
        float raster = RasterFontPixels(fontPixels);
        const TextPainter::Label* label =
            raster > 0 ? text_.Get(text.text, int(raster), text.outline, ToAlign(text.alignment)) : nullptr;
        float drawn = label ? label->width * fontPixels / raster : 0;
        if (drawn > boxPixels) {
            fontPixels *= std::max(kMinShrink, boxPixels / drawn);
        }
    }
    Label(text.text, fontPixels, text.outline, text.color, toPixels, {0, 0}, ToAlign(text.alignment),
          text.size.x);
}

void SceneRenderer::Label(const std::string& text, float fontPixels, bool outline, Color color,
                          const Affine& toPixels, Vector2 anchor, TextPainter::Align align, float boxWidth) {
    float raster = RasterFontPixels(fontPixels);
    float sx = toPixels.ScaleX(), sy = toPixels.ScaleY();
    if (raster < 1 || sx <= 0 || sy <= 0 || color.a <= 0) {
        return;
    }
    const TextPainter::Label* label = text_.Get(text, int(raster), outline, align);
    if (!label) {
        return;
    }
    float k = fontPixels / raster;
    Vector2 size{label->width * k / sx, label->height * k / sy};
    Vector2 center = anchor;
    if (align == TextPainter::Align::Left) {
        center.x = anchor.x - boxWidth / 2 + size.x / 2;
    } else if (align == TextPainter::Align::Right) {
        center.x = anchor.x + boxWidth / 2 - size.x / 2;
    }
    if (label->outlineTexture) {
        float grow = 2.0f * label->outline * k;
        Color dark = kOutline;
        dark.a = color.a;
        out_->Quad(label->outlineTexture,
                   RectCorners(toPixels, center, {size.x + grow / sx, size.y + grow / sy}), dark);
    }
    out_->Quad(label->fill, RectCorners(toPixels, center, size), color);
}

}  // namespace zx::sdl
