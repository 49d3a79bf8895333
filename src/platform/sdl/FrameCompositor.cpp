/*
 * Repaints only the parts of the picture that differ from the last frame. Update compares the new
 * display list with the one shown before and redraws the damaged rectangles, and Show then puts
 * the result on the renderer. With a canvas texture the picture lasts between frames; drawing in
 * place, Update does all the work and Show none. Without either, Show replays the whole list each
 * time.
 */
#include "platform/sdl/FrameCompositor.h"

#include <utility>

#include "platform/sdl/FrameDamage.h"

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

bool FrameCompositor::Update(DisplayList& frame, int width, int height) {
    if (width != width_ || height != height_ || (!canvas_ && !direct_ && !inPlace_)) {
        width_ = width;
        height_ = height;
        if (!inPlace_) {
            MakeCanvas(width, height);
        }
        whole_ = true;
    }
    damage_ =
        whole_ ? std::vector<SDL_Rect>{{0, 0, width, height}} : FrameDamage(shown_, frame, width, height);
    // Must follow the damage test, which needs the old list, and precede Redraw, which draws from
    // shown_. The caller gets the previous list back in `frame`.
    std::swap(shown_, frame);
    if (damage_.empty()) {
        return false;
    }
    whole_ = false;
    if (direct_) {
        return true;
    }
    if (inPlace_) {
        Redraw();
        return true;
    }
    // The caller's target is put back afterwards, so Show copies the canvas there and not onto
    // itself.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    Redraw();
    SDL_SetRenderTarget(renderer_, previous);
    return true;
}

void FrameCompositor::Redraw() {
    for (const SDL_Rect& rect : damage_) {
        SDL_RenderSetClipRect(renderer_, &rect);
        // Whatever lies under the last opaque picture over the whole rectangle is hidden: drawing starts
        // there, and that picture replaces what was there without any clearing.
        size_t first = FirstShown(shown_, rect);
        // The empty test comes first because ops[first] would not exist. Blending is off so that
        // opaque black replaces the old pixels.
        if (shown_.ops.empty() || !CoversOpaquely(shown_.ops[first], rect)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &rect);
        }
        Replay(renderer_, shown_, &rect, inPlace_ ? software_ : nullptr, first);
    }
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
