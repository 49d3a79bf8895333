#include "platform/sdl/DesktopView.h"

#include "engine/scene/Engine.h"
#include "platform/sdl/Screenshot.h"

namespace zx::sdl {
namespace {

double DisplayFrameSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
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
    pacer_ = FramePacer(DisplayFrameSeconds(window_.Handle()));
    return true;
}

void DesktopView::Install(Engine& engine) {
    engine.SetRenderer([this, &engine] { Frame(engine); });
}

void DesktopView::Draw(Engine& engine) {
    window_.BeginDraw();
    SDL_Rect viewport = window_.Viewport();
    scene_->Draw(engine, viewport.w, viewport.h);
}

void DesktopView::Render(Engine& engine) {
    Draw(engine);
    window_.Present();
}

void DesktopView::Frame(Engine& engine) {
    Render(engine);
    if (afterPresent) {
        afterPresent();
    }
    pacer_.Hold();
    window_.PumpEvents(engine.GetInput());
}

bool DesktopView::Capture(Engine& engine, const std::string& path, std::string& error) {
    Draw(engine);
    return SaveViewportPng(window_.Renderer(), path, error);
}

}  // namespace zx::sdl
