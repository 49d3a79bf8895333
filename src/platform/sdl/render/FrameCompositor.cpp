/*
 * Compares each recorded frame with the one shown before and repaints the rectangles that differ.
 * Update works out the damage, swaps the lists and then either draws into the canvas texture,
 * draws in place, or leaves the drawing to Show. Redraw and RedrawKeeping read shown_, so they
 * must run after the swap. Show follows Update and has nothing to do when drawing in place.
 */
#include "platform/sdl/render/FrameCompositor.h"

#include <utility>

#include "platform/sdl/render/FrameDamage.h"
#include "platform/sdl/render/SoftwareQuads.h"

namespace zx::sdl {

FrameCompositor::~FrameCompositor() {
    if (canvas_) {
        SDL_DestroyTexture(canvas_);
    }
}

bool FrameCompositor::MakeCanvas(int width, int height) {
    if (canvas_) {
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
    }
    if (SDL_RenderTargetSupported(renderer_)) {
        canvas_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    direct_ = canvas_ == nullptr;
    if (canvas_) {
        // Copied one to one and opaque: no filtering, no blending.
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    }
    return canvas_ != nullptr;
}

// The damage has to be computed before the swap, while shown_ still holds the old frame. After it
// the caller's `frame` holds the previous list, not the one it passed in.
bool FrameCompositor::Update(DisplayList& frame, int width, int height) {
    if (width != width_ || height != height_ || (!canvas_ && !direct_ && !inPlace_)) {
        width_ = width;
        height_ = height;
        if (!inPlace_) {
            MakeCanvas(width, height);
        }
        backdrop_.Drop();
        whole_ = true;
    }
    size_t same = whole_ ? 0 : SamePrefix(shown_, frame);
    damage_ =
        whole_ ? std::vector<SDL_Rect>{{0, 0, width, height}} : FrameDamage(shown_, frame, width, height);
    std::swap(shown_, frame);
    bool software = inPlace_ && software_ && software_->surface;
    size_t keep = software ? backdrop_.Steady(same, shown_) : 0;
    // Keeping a backdrop needs all its pixels drawn afresh, so the damage grows to the whole
    // picture even if little changed.
    if (keep > 0) {
        damage_ = {{0, 0, width, height}};
    }
    if (damage_.empty()) {
        return false;
    }
    whole_ = false;
    if (direct_) {
        return true;
    }
    if (inPlace_) {
        if (keep > 0) {
            RedrawKeeping(keep);
        } else {
            Redraw();
        }
        return true;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    Redraw();
    SDL_SetRenderTarget(renderer_, previous);
    return true;
}

// FirstShown also returns 0 when nothing covers the rectangle, so the call at `first` is tested
// again here. The size check handles an empty list.
void FrameCompositor::ClearUnder(const SDL_Rect& rect, size_t first) {
    if (first < shown_.ops.size() && CoversOpaquely(shown_.ops[first], rect)) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &rect);
}

void FrameCompositor::Redraw() {
    const SoftwareTarget* software = inPlace_ ? software_ : nullptr;
    size_t kept = software && software->surface ? backdrop_.Covered(shown_) : 0;
    // Drawing in place, a damaged rectangle partly under an opaque picture (a playing video) is cut along
    // it, so that what the picture hides is not drawn again there.
    std::vector<SDL_Rect> parts;
    for (const SDL_Rect& damaged : damage_) {
        std::vector<SDL_Rect> split =
            software ? SplitAtCover(shown_, damaged) : std::vector<SDL_Rect>{damaged};
        parts.insert(parts.end(), split.begin(), split.end());
    }
    for (const SDL_Rect& rect : parts) {
        SDL_RenderSetClipRect(renderer_, &rect);
        // Whatever lies under the last opaque picture over the whole rectangle is hidden: drawing starts
        // there, and that picture replaces what was there without any clearing. The kept backdrop stands
        // for every call it holds.
        size_t first = FirstShown(shown_, rect);
        // A cover at or past `kept` hides the backdrop anyway, so restoring would be wasted.
        // Restore writes to the surface directly, hence the flush: calls still queued for earlier
        // parts must land first.
        if (kept > 0 && first < kept) {
            SDL_RenderFlush(renderer_);
            backdrop_.Restore(*software->surface, software->viewport, rect);
            first = kept;
        } else {
            ClearUnder(rect, first);
        }
        Replay(renderer_, shown_, &rect, software, first);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameCompositor::RedrawKeeping(size_t count) {
    SDL_Rect all{0, 0, width_, height_};
    SDL_RenderSetClipRect(renderer_, &all);
    // The search stops at `count`: a cover later in the list would skip backdrop calls, and the
    // kept pixels would lack them.
    size_t first = FirstShown(shown_, all, count);
    ClearUnder(all, first);
    Replay(renderer_, shown_, &all, software_, first, count);
    // Keep reads the surface, so the first `count` calls must have reached it, and the later ones
    // must not have been drawn yet.
    SDL_RenderFlush(renderer_);
    backdrop_.Keep(shown_, count, *software_->surface, software_->viewport);
    Replay(renderer_, shown_, &all, software_, count);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameCompositor::Show() {
    if (inPlace_) {
        return;
    }
    if (direct_) {
        Replay(renderer_, shown_);
        return;
    }
    SDL_Rect all{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, canvas_, nullptr, &all);
}

}  // namespace zx::sdl
