#include "platform/sdl/render/Backdrop.h"

#include <algorithm>

namespace zx::sdl {

size_t SamePrefix(const DisplayList& before, const DisplayList& after) {
    size_t n = std::min(before.ops.size(), after.ops.size());
    for (size_t i = 0; i < n; ++i) {
        const DrawOp& a = before.ops[i];
        const DrawOp& b = after.ops[i];
        if (a.hash != b.hash || !SDL_RectEquals(&a.bounds, &b.bounds)) {
            return i;
        }
    }
    return n;
}

Backdrop::~Backdrop() {
    Drop();
}

void Backdrop::Drop() {
    SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    kept_.clear();
}

size_t Backdrop::Steady(size_t samePrefix, const DisplayList& frame) {
    recent_[seen_ % recent_.size()] = samePrefix;
    ++seen_;
    if (seen_ < recent_.size()) {
        return 0;
    }
    size_t steady = *std::min_element(recent_.begin(), recent_.end());
    // One call is the sky or a backdrop picture: one copy either way, nothing to gain. Kept pixels that
    // still hold are remade only to take in at least as many calls again: the costly calls are the first
    // ones (the ground, the roads), and a few figures that come and go after them are cheap to draw.
    size_t covered = Covered(frame);
    if (steady < 2 || steady > frame.ops.size() || (covered > 0 && steady < 2 * covered)) {
        return 0;
    }
    // Remade at most once in kSteadyFrames frames, so a prefix that keeps changing costs a whole frame
    // only that often.
    seen_ = 0;
    return steady;
}

size_t Backdrop::Covered(const DisplayList& frame) const {
    if (!pixels_ || kept_.size() > frame.ops.size()) {
        return 0;
    }
    for (size_t i = 0; i < kept_.size(); ++i) {
        const DrawOp& op = frame.ops[i];
        if (op.hash != kept_[i].hash || !SDL_RectEquals(&op.bounds, &kept_[i].bounds)) {
            return 0;
        }
    }
    return kept_.size();
}

void Backdrop::Keep(const DisplayList& frame, size_t count, SDL_Surface& surface, const SDL_Rect& area) {
    if (!pixels_ || pixels_->w != area.w || pixels_->h != area.h ||
        pixels_->format->format != surface.format->format) {
        SDL_FreeSurface(pixels_);
        pixels_ = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, surface.format->format);
    }
    kept_.clear();
    if (!pixels_) {
        return;
    }
    SDL_SetSurfaceBlendMode(&surface, SDL_BLENDMODE_NONE);
    SDL_Rect from = area;
    if (SDL_BlitSurface(&surface, &from, pixels_, nullptr) != 0) {
        Drop();
        return;
    }
    for (size_t i = 0; i < count && i < frame.ops.size(); ++i) {
        kept_.push_back({frame.ops[i].hash, frame.ops[i].bounds});
    }
}

void Backdrop::Restore(SDL_Surface& surface, const SDL_Rect& area, const SDL_Rect& rect) const {
    if (!pixels_) {
        return;
    }
    SDL_SetSurfaceBlendMode(pixels_, SDL_BLENDMODE_NONE);
    SDL_Rect from = rect;
    SDL_Rect to{area.x + rect.x, area.y + rect.y, rect.w, rect.h};
    // The renderer keeps its own clip on the surface; it gets it back.
    SDL_Rect rendererClip;
    SDL_GetClipRect(&surface, &rendererClip);
    SDL_Rect inArea;
    if (SDL_IntersectRect(&to, &area, &inArea)) {
        SDL_SetClipRect(&surface, &inArea);
        SDL_BlitSurface(pixels_, &from, &surface, &to);
    }
    SDL_SetClipRect(&surface, &rendererClip);
}

}  // namespace zx::sdl
