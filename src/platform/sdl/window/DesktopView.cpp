#include "platform/sdl/window/DesktopView.h"

#include "core/Threads.h"
#include "engine/scene/Engine.h"
#include "platform/sdl/render/Screenshot.h"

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
#ifndef __EMSCRIPTEN__
    // The browser's files do not outlast the page; on the desktop a later start reads the art back.
    scene_->Art().SetCache(ArtCache(ArtCache::DefaultFolder()));
#endif
    compositor_ = std::make_unique<FrameCompositor>(window_.Renderer(), window_.KeepsPixels());
    if (window_.KeepsPixels()) {
        software_.pixelsOf = [this](SDL_Texture* texture) {
            const SDL_Surface* pixels = scene_->Art().PixelsOf(texture);
            return pixels ? pixels : scene_->Paint().PixelsOf(texture);
        };
        if constexpr (kCanStartThreads) {
            helper_ = std::make_unique<HelperThread>();
            software_.helper = helper_.get();
            scene_->SetHelper(helper_.get());
            scene_->SetStillPictureOnWorker(true);
        }
        compositor_->SetSoftwareTarget(&software_);
    }
    pacer_ = FramePacer(DisplayFrameSeconds(window_.Handle()));
    return true;
}

void DesktopView::Install(Engine& engine) {
    engine.SetRenderer([this, &engine] { Frame(engine); });
}

bool DesktopView::Compose(Engine& engine) {
    SDL_Rect viewport = window_.Viewport();
    scene_->Record(engine, viewport.w, viewport.h, frame_);
    if (window_.KeepsPixels()) {
        // The window's surface is made again when the window is resized.
        software_.surface = SDL_GetWindowSurface(window_.Handle());
        software_.viewport = viewport;
    }
    // The window system may have lost what was on screen (uncovered, resized): all of it is drawn again.
    showAll_ = window_.TakeExposed();
    if (showAll_) {
        compositor_->Invalidate();
        window_.BeginDraw();
    } else {
        window_.UseViewport();
    }
    return compositor_->Update(frame_, viewport.w, viewport.h);
}

bool DesktopView::Render(Engine& engine) {
    if (!Compose(engine)) {
        return false;
    }
    if (window_.KeepsPixels()) {
        if (showAll_) {
            window_.Present();
        } else {
            window_.Present(compositor_->Damage());
        }
        return true;
    }
    window_.BeginDraw();
    compositor_->Show();
    window_.Present();
    return true;
}

void DesktopView::Frame(Engine& engine) {
    FramePlan plan = PlanFrame(window_.Activity(), pacer_.FrameSeconds());
    if (plan.draw) {
        Render(engine);
    }
    if (afterPresent) {
        afterPresent();
    }
    pacer_.Hold(plan.seconds);
    window_.PumpEvents(engine.GetInput());
}

bool DesktopView::Capture(Engine& engine, const std::string& path, std::string& error) {
    Compose(engine);
    if (!window_.KeepsPixels()) {
        window_.BeginDraw();
        compositor_->Show();
    }
    bool saved = SaveViewportPng(window_.Renderer(), path, error);
    // What was drawn for the picture is not on screen yet: the next frame shows all of it.
    window_.MarkExposed();
    return saved;
}

}  // namespace zx::sdl
