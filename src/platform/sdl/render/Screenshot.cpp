/*
 * Copies the renderer's current viewport into a temporary RGBA surface and encodes that as a PNG,
 * turning a failure at any step into text in `error`.
 */
#include "platform/sdl/render/Screenshot.h"

#include <SDL_image.h>

namespace zx::sdl {

bool SaveViewportPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (viewport.w <= 0 || viewport.h <= 0) {
        error = "nothing has been drawn";
        return false;
    }
    // The read below passes a null rectangle, which means the whole viewport, so the surface must
    // have exactly the viewport's size.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, viewport.w, viewport.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (!ok) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zx::sdl
