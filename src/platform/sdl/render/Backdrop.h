// The calls at the start of a frame that have stayed the same for a while (sky, ground, roads, a board),
// kept as pixels: a damaged rectangle is restored from them with one copy instead of drawing those calls
// again. For a picture drawn in place into a surface (the software renderer's window).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

// How many leading calls of two frames are the same call at the same place.
size_t SamePrefix(const DisplayList& before, const DisplayList& after);

class Backdrop {
  public:
    // Frames a prefix must have held before it is kept.
    static constexpr int kSteadyFrames = 10;

    Backdrop() = default;
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Told the prefix each new frame shares with the one before: how many leading calls to Keep now, when
    // those that stayed the same over the last kSteadyFrames frames are not what is kept and are worth
    // keeping; else 0.
    size_t Steady(size_t samePrefix, const DisplayList& frame);
    // The leading calls the kept pixels hold; 0 when none are kept or `frame` does not start with them.
    size_t Covered(const DisplayList& frame) const;
    // Keeps what the first `count` calls of `frame` drew: `area` of `surface` (the viewport on it).
    void Keep(const DisplayList& frame, size_t count, SDL_Surface& surface, const SDL_Rect& area);
    // Copies the kept pixels of `rect` (viewport pixels) back to the same place.
    void Restore(SDL_Surface& surface, const SDL_Rect& area, const SDL_Rect& rect) const;
    // Forgets the pixels (the viewport changed).
    void Drop();

  private:
    struct Signature {
        uint64_t hash;
        SDL_Rect bounds;
    };
    SDL_Surface* pixels_ = nullptr;
    std::vector<Signature> kept_;
    std::array<size_t, kSteadyFrames> recent_{};
    size_t seen_ = 0;
};

}  // namespace zx::sdl
