/*
 * Drives the game window: records the engine's scene as a display list, lets the compositor work
 * out what changed, and presents only when something did. Open must succeed first, since it makes
 * the scene renderer and compositor the other steps use. Install hands the engine a callback that
 * holds this view and the engine by address, so both must outlive its use.
 */
#include "platform/sdl/DesktopView.h"

#include "engine/scene/Engine.h"
#include "platform/sdl/Screenshot.h"

namespace zx::sdl {
namespace {

double DisplayFrameSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    // A rate below 30, including the 0 SDL gives for an unknown one, falls back to 1/60 s.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60.0;
}

}  // namespace

bool DesktopView::Open(int width, int height, const std::string& title, std::string& error) {
    if (!window_.Open(width, height, title, error)) {
        return false;
    }
    scene_ = std::make_unique<SceneRenderer>(window_.Renderer());
    compositor_ = std::make_unique<FrameCompositor>(window_.Renderer());
    pacer_ = FramePacer(DisplayFrameSeconds(window_.Handle()));
    return true;
}

void DesktopView::Install(Engine& engine) {
    engine.SetRenderer([this, &engine] { Frame(engine); });
}

bool DesktopView::Compose(Engine& engine) {
    SDL_Rect viewport = window_.Viewport();
    scene_->Record(engine, viewport.w, viewport.h, frame_);
    return compositor_->Update(frame_, viewport.w, viewport.h);
}

void DesktopView::ShowComposed() {
    window_.BeginDraw();
    compositor_->Show();
}

bool DesktopView::Render(Engine& engine) {
    bool changed = Compose(engine);
    // The window system may have lost what was on screen (uncovered, resized): it is shown again.
    bool lost = window_.TakeExposed();
    if (!changed && !lost) {
        return false;
    }
    ShowComposed();
    window_.Present();
    return true;
}

void DesktopView::Frame(Engine& engine) {
    Render(engine);
    if (afterPresent) {
        afterPresent();
    }
    // An unchanged frame is not presented and so never waits for the display; this sleep then
    // keeps the loop from spinning.
    pacer_.Hold();
    window_.PumpEvents(engine.GetInput());
}

bool DesktopView::Capture(Engine& engine, const std::string& path, std::string& error) {
    // The result can be ignored because ShowComposed puts up the whole picture either way.
    Compose(engine);
    ShowComposed();
    bool saved = SaveViewportPng(window_.Renderer(), path, error);
    // What is drawn now is the whole picture; presenting it next frame is harmless.
    window_.MarkExposed();
    return saved;
}

}  // namespace zx::sdl
