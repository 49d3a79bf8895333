/*
 * Decides how large and fine a picture of the unchanging pieces should be, draws it into a
 * streaming texture and tells whether it still serves a frame. PlanFor gives the plan, and Make or
 * MakeOnWorker draws it after dropping the picture before. On a worker the texture stays locked
 * until TakeFromWorker collects the result, and only then do the plan and item hashes become
 * current. Drop is the common way out for failures, replacement and destruction, and it waits for
 * a running worker first.
 */
#include "platform/sdl/render/StillWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Threads.h"
#include "platform/sdl/render/SurfaceReplay.h"

namespace zx::sdl {
namespace {

// Rounding in the views' arithmetic is not a change of view.
constexpr float kSlack = 1e-4f;
// The first piece's own edges are sampled only this many picture pixels inside them: the software
// renderer places a copy on whole pixels, and filtering blurs the last one.
constexpr float kGroundMarginPixels = 4;
// A zoom ending at most this factor beyond kFiner still gets its final fineness at once. Fits
// allows the same factor, or it would turn down the picture such a plan makes.
constexpr float kNearlyFine = 1.1f;

}  // namespace

bool StillWorld::Area::Contains(const Area& inner) const {
    return inner.left >= left - kSlack && inner.right <= right + kSlack && inner.bottom >= bottom - kSlack &&
           inner.top <= top + kSlack;
}

StillWorld::Area StillWorld::Area::Bounds(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
            std::max(a.top, b.top)};
}

std::optional<StillWorld::Area> StillWorld::Area::Overlap(const Area& a, const Area& b) {
    Area o{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
           std::min(a.top, b.top)};
    // Areas that merely touch along an edge have no overlap.
    if (o.left >= o.right || o.bottom >= o.top) {
        return std::nullopt;
    }
    return o;
}

// The worker's task holds `this`, so Drop has to wait for it before the members go.
StillWorld::~StillWorld() {
    Drop();
}

std::optional<StillWorld::Plan> StillWorld::PlanFor(const Area& view, float pixelsPerUnit, const Area& target,
                                                    float targetPixelsPerUnit, const Area& ground,
                                                    int64_t framePixels) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // scales.
    if (!(pixelsPerUnit > 0) || !(targetPixelsPerUnit > 0)) {
        return std::nullopt;
    }
    Plan plan;
    // Closing in, the picture is made finer than the frame; as fine as the end of the zoom when that is
    // nearly so, rather than a last picture for the last few frames.
    float finer = pixelsPerUnit * kFiner;
    // From 40 pixels per unit, finer is 60 and the limit 66: a zoom ending at 30 plans 40, one
    // ending at 64 plans 64, and one ending at 100 plans 60.
    plan.pixelsPerUnit = targetPixelsPerUnit <= pixelsPerUnit         ? pixelsPerUnit
                         : targetPixelsPerUnit <= finer * kNearlyFine ? targetPixelsPerUnit
                                                                      : finer;
    // The camera's position and size move together to the target: every view on the way lies within the
    // bounds of the view now and the one it ends on.
    float margin = kGroundMarginPixels / plan.pixelsPerUnit;
    Area inside{ground.left + margin, ground.bottom + margin, ground.right - margin, ground.top - margin};
    std::optional<Area> area = Area::Overlap(Area::Bounds(view, target), inside);
    // Cutting to the ground may shorten the way ahead, but the present view must be whole. At 40
    // pixels per unit the margin is 0.1 units, so a view closer than that to the ground's edge
    // gets no plan.
    if (!area || !area->Contains(view)) {
        return std::nullopt;
    }
    plan.area = *area;
    double w = std::ceil((area->right - area->left) * plan.pixelsPerUnit);
    double h = std::ceil((area->top - area->bottom) * plan.pixelsPerUnit);
    // Compared as doubles, before the casts to int, so a huge area is refused rather than
    // overflowing. A 1920 by 1080 frame allows 6,220,800 pixels.
    if (w * h > kMostFramesOfPixels * double(framePixels)) {
        return std::nullopt;
    }
    plan.width = int(w);
    plan.height = int(h);
    return plan;
}

// World y runs up and picture y down, so the area's top left corner lands on 0, 0. With left 2,
// top 5 and 10 pixels per unit, the point 3, 4 lands on 10, 10.
Affine StillWorld::WorldToPicture(const Area& area, float pixelsPerUnit) {
    return {pixelsPerUnit, 0, 0, -pixelsPerUnit, -area.left * pixelsPerUnit, area.top * pixelsPerUnit};
}

// The picture's hashes must be a prefix of the frame's: one made of A B serves A B C, but not A C
// or A alone. A picture made at 60 pixels per unit serves a frame at 40, as 40 * 1.65 is 66, but
// not one at 36, which reaches only 59.4.
bool StillWorld::Fits(const std::vector<uint64_t>& items, const Area& view, float pixelsPerUnit) const {
    return texture_ && !working_.valid() && items_.size() <= items.size() &&
           std::equal(items_.begin(), items_.end(), items.begin()) && made_.area.Contains(view) &&
           pixelsPerUnit <= made_.pixelsPerUnit * (1 + kSlack) &&
           pixelsPerUnit * kFiner * kNearlyFine >= made_.pixelsPerUnit * (1 - kSlack);
}

bool StillWorld::Make(const Plan& plan, std::vector<uint64_t> items, const DisplayList& list, Uint32 format,
                      const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf, HelperThread* helper) {
    Drop();
    const SDL_Rect all{0, 0, plan.width, plan.height};
    // A locked streaming texture does not promise its old contents, so the first call has to write
    // every pixel before later ones blend over it.
    if (list.ops.empty() || !CoversOpaquely(list.ops.front(), all)) {
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, plan.width, plan.height);
    if (!texture_) {
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    void* pixels = nullptr;
    int pitch = 0;
    bool drawn = false;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // The surface only borrows the locked pixels: freeing it leaves them in place, and it must
        // not be used after the unlock.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, plan.width, plan.height, 32, pitch, format);
        drawn = surface && ReplayIntoSurface(list, *surface, pixelsOf, helper);
        SDL_FreeSurface(surface);
        SDL_UnlockTexture(texture_);
    }
    if (!drawn) {
        Drop();
        return false;
    }
    made_ = plan;
    items_ = std::move(items);
    return true;
}

bool StillWorld::MakeOnWorker(const Plan& plan, std::vector<uint64_t> items, const DisplayList& list,
                              Uint32 format,
                              const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf) {
    Drop();
    const SDL_Rect all{0, 0, plan.width, plan.height};
    if (list.ops.empty() || !CoversOpaquely(list.ops.front(), all)) {
        return false;
    }
    // Looked up before any texture is made, so a list with unknown pixels fails early. Calls
    // without a texture, such as fills, need none and pass.
    for (const DrawOp& op : list.ops) {
        const SDL_Surface* pixels = op.texture && pixelsOf ? pixelsOf(op.texture) : nullptr;
        if (op.texture && !pixels) {
            return false;
        }
        workingPixels_[op.texture] = pixels;
    }
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, plan.width, plan.height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        Drop();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    workingSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, plan.width, plan.height, 32, pitch, format);
    if (!workingSurface_) {
        // The texture is still locked here but no worker owns it yet, so Drop would not unlock it.
        SDL_UnlockTexture(texture_);
        Drop();
        return false;
    }
    // Kept apart from made_ and items_, which describe a finished picture; until the worker is
    // done Fits answers false.
    workingPlan_ = plan;
    workingItems_ = std::move(items);
    working_ = std::async(kParallelLaunch, [this, &list] {
        auto lookup = [this](SDL_Texture* texture) {
            auto found = workingPixels_.find(texture);
            return found == workingPixels_.end() ? nullptr : found->second;
        };
        return ReplayIntoSurface(list, *workingSurface_, lookup, nullptr);
    });
    return true;
}

bool StillWorld::TakeFromWorker() {
    // Only a timeout means still drawing. A task launched as deferred reports another status and
    // is run by get() below.
    if (!working_.valid() || working_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
        return false;
    }
    // get() empties the future, so OnWorker turns false and the Drop below does not wait again.
    bool drawn = working_.get();
    SDL_FreeSurface(workingSurface_);
    workingSurface_ = nullptr;
    workingPixels_.clear();
    SDL_UnlockTexture(texture_);
    if (!drawn) {
        Drop();
        return false;
    }
    made_ = workingPlan_;
    items_ = std::move(workingItems_);
    return true;
}

void StillWorld::Drop() {
    // Collecting the result frees the surface and unlocks the texture before it is destroyed. If
    // the drawing failed, TakeFromWorker calls Drop itself; the future is empty by then, so that
    // inner call frees the texture and this one finds none.
    if (working_.valid()) {
        working_.wait();
        TakeFromWorker();
    }
    if (texture_) {
        if (beforeChange) {
            beforeChange(texture_);
        }
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    items_.clear();
}

}  // namespace zx::sdl
