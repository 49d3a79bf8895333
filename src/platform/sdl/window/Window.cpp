#include "platform/sdl/window/Window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include <cmath>
#endif

#include "core/Log.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Application.h"

namespace zx::sdl {
namespace {

constexpr SDL_Color kLetterbox{18, 22, 38, 255};

// With no graphics device, OpenGL can only be a software rasteriser.
bool HasGraphicsDevice() {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

// OpenGL drawn by the CPU (Mesa's llvmpipe and friends) composes and shades the whole window on every
// frame; SDL's software renderer redraws only what changed, in place, and costs far less for the same
// frame rate on this game's flat 2D pictures.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) {
        return false;
    }
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"}) {
        if (std::strstr(name, software)) {
            return true;
        }
    }
    return false;
}

// An explicit SDL_RENDER_DRIVER is the user's choice.
bool RendererChosen() {
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    return chosen && *chosen;
}

#ifdef __EMSCRIPTEN__
// The page lays the canvas out; the window, and so everything drawn, is the canvas in the screen's own
// pixels, so a dense phone screen shows the whole game, sharp. SDL counts a canvas in page pixels, so the
// window is made without its high-density flag and sized here.
void FitCanvasToDevicePixels(SDL_Window* window) {
    double pageWidth = 0, pageHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &pageWidth, &pageHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const double density = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, int(std::lround(pageWidth * density)));
    const int height = std::max(1, int(std::lround(pageHeight * density)));
    int nowWidth = 0, nowHeight = 0;
    SDL_GetWindowSize(window, &nowWidth, &nowHeight);
    if (width != nowWidth || height != nowHeight) {
        SDL_SetWindowSize(window, width, height);
    }
}
#endif

constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE
#ifndef __EMSCRIPTEN__
                                | SDL_WINDOW_ALLOW_HIGHDPI
#endif
    ;

}  // namespace

SDL_Rect FitPortrait(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // 9:16 exactly when the drawable is wider than that, else as wide as it is.
    int w = width, h = height;
    if (int64_t(width) * 16 > int64_t(height) * 9) {
        w = std::max(1, int(int64_t(height) * 9 / 16));
    } else {
        h = std::max(1, int(int64_t(width) * 16 / 9));
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Window::~Window() {
    SDL_EventFilter filter = nullptr;
    void* owner = nullptr;
    if (SDL_GetEventFilter(&filter, &owner) && filter == &Window::TakePointerEvent && owner == this) {
        SDL_SetEventFilter(nullptr, nullptr);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Window::Open(int width, int height, const std::string& title, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The software renderer draws straight into the window's own pixels (shared memory on X11), not into
    // an OpenGL texture that would be drawn again on every present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               kWindowFlags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
#ifdef __EMSCRIPTEN__
    FitCanvasToDevicePixels(window_);
#endif
    // Set before the renderer adds its own watch, so the pointer sees events as the window system gave them.
    SDL_SetEventFilter(&Window::TakePointerEvent, this);
    bool chosen = RendererChosen();
    if (chosen || HasGraphicsDevice()) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        } else if (!chosen && DrawsOnTheCpu(renderer_)) {
            Log::Info("OpenGL here draws on the CPU; drawing with SDL's software renderer instead");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        keepsPixels_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Layout();
    return true;
}

void Window::Layout() {
#ifdef __EMSCRIPTEN__
    FitCanvasToDevicePixels(window_);
#endif
    int drawW = 0, drawH = 0, pointW = 0, pointH = 0;
    SDL_GetRendererOutputSize(renderer_, &drawW, &drawH);
    SDL_GetWindowSize(window_, &pointW, &pointH);
    // A window wider than the 9:16 frame is filled: the camera and the screens' backdrops reach the sides
    // while the screens' controls keep to the frame. A narrower one keeps the frame, bars above and below.
    bool wide = int64_t{drawW} * 16 >= int64_t{drawH} * 9;
    viewport_ = wide ? SDL_Rect{0, 0, drawW, drawH} : FitPortrait(drawW, drawH);
    Screen::width = viewport_.w;
    Screen::height = viewport_.h;
    pointer_.SetLayout(viewport_, pointW > 0 ? float(drawW) / float(pointW) : 1.0f);
}

void Window::BeginDraw() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
}

void Window::UseViewport() {
    SDL_RenderSetViewport(renderer_, &viewport_);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
}

void Window::Present(const std::vector<SDL_Rect>& changed) {
    if (!keepsPixels_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's surface: only the changed parts go to the screen.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> onWindow;
    for (SDL_Rect rect : changed) {
        rect.x += viewport_.x;
        rect.y += viewport_.y;
        onWindow.push_back(rect);
    }
    SDL_UpdateWindowSurfaceRects(window_, onWindow.data(), int(onWindow.size()));
}

void Window::Handle(const SDL_Event& event, std::vector<PointerAction>& actions) {
    if (event.type == SDL_QUIT) {
        Application::Quit();
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Layout();
                exposed_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                exposed_ = true;
                activity_.visible = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                exposed_ = true;
                activity_.visible = true;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                activity_.visible = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                activity_.focused = true;
                Application::QueueFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                activity_.focused = false;
                pointer_.Release(actions);
                Application::QueueFocus(false);
                break;
            default:
                break;
        }
        return;
    }
}

int SDLCALL Window::TakePointerEvent(void* window, SDL_Event* event) {
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto* self = static_cast<Window*>(window);
            self->pointer_.Map(*event, self->pointerActions_);
            return 0;
        }
        default:
            return 1;
    }
}

void Window::PumpEvents(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event, pointerActions_);
    }
    for (const PointerAction& action : pointerActions_) {
        input.Queue(action);
    }
    pointerActions_.clear();
}

}  // namespace zx::sdl
