// Drawing the scene with no window: SDL's software renderer into a memory surface, for screenshots of a
// headless run and for measuring the renderer.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/render/SceneRenderer.h"

namespace zx {
class Engine;
}

namespace zx::sdl {

class OffscreenView {
  public:
    OffscreenView() = default;
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    bool Open(int width, int height, std::string& error);
    void Draw(Engine& engine);
    bool SavePng(const std::string& path, std::string& error);

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    SceneRenderer& Scene() { return *scene_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace zx::sdl
