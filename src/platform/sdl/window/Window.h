// The desktop window: a 9:16 portrait viewport letterboxed in a resizable window, an accelerated renderer
// (SDL's software renderer when there is none, or when OpenGL itself runs on the CPU), and mouse, touch,
// focus and close events handed to the engine. In a browser the window is the page's canvas, drawn in the
// screen's own pixels whatever size the page gives it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/canvas/Input.h"
#include "platform/sdl/window/FramePolicy.h"
#include "platform/sdl/window/PointerMapper.h"

namespace zx::sdl {

// The largest 9:16 rectangle centred in a drawable of width x height pixels.
SDL_Rect FitPortrait(int width, int height);

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when video cannot start or no window or renderer can be made.
    bool Open(int width, int height, const std::string& title, std::string& error);

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Rect Viewport() const { return viewport_; }
    const std::string& RendererName() const { return rendererName_; }
    bool Vsync() const { return vsync_; }
    // Whether what was drawn stays in the window between presents (the software renderer's own surface).
    bool KeepsPixels() const { return keepsPixels_; }

    // Re-reads the drawable size and centres the viewport; Screen::width and height follow it.
    void Layout();
    // Clears the bars around the viewport and leaves the renderer drawing inside it.
    void BeginDraw();
    // Leaves the renderer drawing inside the viewport, over what is there.
    void UseViewport();
    void Present();
    // Shows what changed inside these viewport rectangles; renderers that do not keep pixels show it all.
    void Present(const std::vector<SDL_Rect>& changed);
    // Whether the window system asked for the window to be drawn again since the last call.
    bool TakeExposed() {
        bool exposed = exposed_;
        exposed_ = false;
        return exposed;
    }
    void MarkExposed() { exposed_ = true; }
    // Whether the window has the focus and can be seen, as the window system last said.
    WindowActivity Activity() const { return activity_; }
    // Queues pointer actions (viewport pixels) into `input`; focus and close reach Application.
    void PumpEvents(Input& input);

  private:
    void Handle(const SDL_Event& event, std::vector<PointerAction>& actions);
    // Maps mouse and touch events as they are posted, before the renderer rewrites finger positions as
    // shares of its own viewport, and keeps them out of the queue.
    static int SDLCALL TakePointerEvent(void* window, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool exposed_ = true;
    bool keepsPixels_ = false;
    WindowActivity activity_;
    std::string rendererName_;
    SDL_Rect viewport_{0, 0, 0, 0};
    PointerMapper pointer_;
    std::vector<PointerAction> pointerActions_;
};

}  // namespace zx::sdl
