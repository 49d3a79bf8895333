// The scene renderer's still picture of the world: the pieces it can hold, hashed, and the picture drawn
// while the camera moves.
#include "platform/sdl/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "platform/sdl/render/ContentHash.h"

namespace zx::sdl {
namespace {

// A still picture is worth making for at least this many pieces: one alone is one copy either way.
constexpr size_t kFewestStillPieces = 2;

}  // namespace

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
        // A picture still on its worker is left to finish rather than waited for.
        if (!still_.OnWorker() || still_.TakeFromWorker()) {
            still_.Drop();
        }
        return 0;
    }
    float ppu = worldToPixels_.a, aspect = float(width_) / float(height_);
    StillWorld::Area view = ViewOf(camera.position, camera.orthographicSize, aspect);
    bool fits = still_.Fits(pieceHashes_, view, ppu);
    if (!fits && still_.OnWorker()) {
        // The frames draw directly until the worker's picture is done, and then only if it serves.
        if (!still_.TakeFromWorker()) {
            return 0;
        }
        fits = still_.Fits(pieceHashes_, view, ppu);
    }
    if (!fits) {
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
        if (stillOnWorker_) {
            still_.MakeOnWorker(*plan, std::move(held), stillList_, stillFormat_, pixelsOf);
            return 0;
        }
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

}  // namespace zx::sdl
