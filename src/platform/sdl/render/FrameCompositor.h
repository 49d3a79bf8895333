// Keeps the last frame composed and brings it up to each new frame by redrawing only the rectangles where
// the two differ; a frame that draws the same as the last costs no drawing at all. The picture is kept in a
// texture of its own, or, for a renderer whose target keeps its pixels (the software renderer on the
// window's surface), in that target itself. Where neither is possible every frame is drawn whole.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/render/Backdrop.h"
#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

class FrameCompositor {
  public:
    // `inPlace`: the renderer's current target and viewport hold the picture from one frame to the next.
    explicit FrameCompositor(SDL_Renderer* renderer, bool inPlace = false)
        : renderer_(renderer), inPlace_(inPlace) {}
    ~FrameCompositor();
    FrameCompositor(const FrameCompositor&) = delete;
    FrameCompositor& operator=(const FrameCompositor&) = delete;

    // Takes `frame` (width x height pixels) as the picture now; false when it looks the same as the last.
    bool Update(DisplayList& frame, int width, int height);
    // Puts the picture at the origin of the renderer's current target and viewport.
    void Show();
    // For the software renderer drawing in place: picture quads go straight into the target's pixels.
    void SetSoftwareTarget(const SoftwareTarget* target) { software_ = target; }
    // The next Update redraws everything.
    void Invalidate() { whole_ = true; }
    // What the last Update redrew.
    const std::vector<SDL_Rect>& Damage() const { return damage_; }

  private:
    bool MakeCanvas(int width, int height);
    void Redraw();
    // Clears `rect` unless the first call shown there covers it.
    void ClearUnder(const SDL_Rect& rect, size_t first);
    // Draws the whole picture in place, keeping what its first `count` calls draw as the backdrop.
    void RedrawKeeping(size_t count);

    SDL_Renderer* renderer_;
    bool inPlace_;
    const SoftwareTarget* software_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    bool direct_ = false;  // no render targets: each frame is replayed straight to the window
    int width_ = 0, height_ = 0;
    bool whole_ = true;
    DisplayList shown_;
    std::vector<SDL_Rect> damage_;
    Backdrop backdrop_;
};

}  // namespace zx::sdl
