// Where the software renderer's picture lives, and that surface locked while it is drawn into.
#pragma once

#include <SDL.h>

#include <functional>

namespace zx::sdl {

class HelperThread;

// Where the software renderer's picture lives and how to read the pixels of a texture drawn into it.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Rect viewport{0, 0, 0, 0};  // the renderer's viewport on the surface
    // The 32-bit pixels a texture was made from, or null when they were not kept.
    std::function<const SDL_Surface*(SDL_Texture*)> pixelsOf;
    // When set, large pictures are drawn in two bands of rows, one of them on this thread.
    HelperThread* helper = nullptr;
};

// A software target's surface, locked while this lives where SDL needs it, and the clip in its pixels.
struct LockedTarget {
    LockedTarget(const SoftwareTarget& target, const SDL_Rect& area)
        : surface(*target.surface),
          viewport(target.viewport),
          clip{area.x + viewport.x, area.y + viewport.y, area.w, area.h} {
        SDL_IntersectRect(&clip, &viewport, &clip);
        if (SDL_MUSTLOCK(&surface)) {
            SDL_LockSurface(&surface);
        }
    }
    ~LockedTarget() {
        if (SDL_MUSTLOCK(&surface)) {
            SDL_UnlockSurface(&surface);
        }
    }
    LockedTarget(const LockedTarget&) = delete;
    LockedTarget& operator=(const LockedTarget&) = delete;

    SDL_Surface& surface;
    const SDL_Rect viewport;
    SDL_Rect clip;
};

}  // namespace zx::sdl
