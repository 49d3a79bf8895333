/*
 * Sets up a surface, a software renderer on it and a scene on that renderer, in that order; Open
 * must succeed before Draw or SavePng.
 */
#include "platform/sdl/render/OffscreenView.h"

#include "platform/sdl/render/Screenshot.h"

namespace zx::sdl {

OffscreenView::~OffscreenView() {
    // Torn down in reverse: the scene was built on the renderer, and the renderer draws into the
    // surface.
    scene_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

bool OffscreenView::Open(int width, int height, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    return true;
}

void OffscreenView::Draw(Engine& engine) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    scene_->Draw(engine, surface_->w, surface_->h);
    // SDL queues drawing calls; flushing makes the surface hold the finished picture when Draw
    // returns.
    SDL_RenderFlush(renderer_);
}

bool OffscreenView::SavePng(const std::string& path, std::string& error) {
    return SaveViewportPng(renderer_, path, error);
}

}  // namespace zx::sdl
