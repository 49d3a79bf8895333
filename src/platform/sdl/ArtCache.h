// Rasterised art kept on disk between runs, keyed by what the picture is made of (the SVG text and the size
// it is made at): a later start reads the pixels back instead of rasterising them again. A file that does
// not read back whole is taken as missing and made again.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <utility>

namespace zx::sdl {

class ArtCache {
  public:
    // An empty folder keeps nothing.
    explicit ArtCache(std::string folder = "") : folder_(std::move(folder)) {}

    bool Enabled() const { return !folder_.empty(); }
    // The pixels kept for this SVG asked for at this size (32-bit RGBA, at the size they were made), or null.
    SDL_Surface* Load(std::string_view svg, int width, int height) const;
    // Keeps the pixels made for this SVG asked for at this size; a failure to write only loses the saving.
    void Store(std::string_view svg, int width, int height, SDL_Surface& pixels) const;
    // Where the pixels of (svg, width, height) are kept.
    std::string PathFor(std::string_view svg, int width, int height) const;

    // $XDG_CACHE_HOME/zorvex/art, else ~/.cache/zorvex/art; empty when neither is known.
    static std::string DefaultFolder();

  private:
    std::string folder_;
};

}  // namespace zx::sdl
