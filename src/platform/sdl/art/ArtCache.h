// Rasterised art kept on disk between runs, keyed by what the picture is made of (the SVG text and the size
// it is made at): a later start reads the pixels back instead of rasterising them again. A file that does
// not read back whole is taken as missing and made again. Art that changes with a new version, or a window
// of a new size, leaves files no run reads again: the folder is kept to a size, the longest unread first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zx::sdl {

class ArtCache {
  public:
    // An empty folder keeps nothing.
    explicit ArtCache(std::string folder = "") : folder_(std::move(folder)) {}

    bool Enabled() const { return !folder_.empty(); }
    // The folder is pruned to this after a run has written to it.
    static constexpr uintmax_t kMostBytes = uintmax_t(128) << 20;

    // The pixels kept for this SVG asked for at this size (32-bit RGBA, at the size they were made), or null.
    // A file read is marked as read now, so that pruning keeps it.
    SDL_Surface* Load(std::string_view svg, int width, int height) const;
    // Keeps the pixels made for this SVG asked for at this size; false when they could not be written, which
    // only loses the saving.
    bool Store(std::string_view svg, int width, int height, SDL_Surface& pixels) const;
    // Removes the kept pictures read or written longest ago until the rest take at most `mostBytes`, and
    // what an interrupted Store left behind; a file that cannot be removed stays.
    void Prune(uintmax_t mostBytes = kMostBytes) const;
    // Where the pixels of (svg, width, height) are kept.
    std::string PathFor(std::string_view svg, int width, int height) const;

    // $XDG_CACHE_HOME/zorvex/art, else ~/.cache/zorvex/art; empty when neither is known.
    static std::string DefaultFolder();

  private:
    std::string folder_;
};

}  // namespace zx::sdl
