// Art from data/art/NAME.svg: rasterised on first use at the size it is drawn, and kept as textures.
// The root element's viewBox (or width and height) gives the art's own size; an optional data-slice="N"
// marks it for nine-slice drawing on a screen canvas, keeping an N-unit border (in the art's units, which
// for interface art are canvas units) unstretched.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdl/art/ArtCache.h"

namespace zx::sdl {

class ArtLibrary {
  public:
    // The art's own size in SVG units and the border that a nine-slice draw keeps unstretched (0: none).
    struct Info {
        bool found = false;
        float width = 0, height = 0;
        float slice = 0;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit ArtLibrary(SDL_Renderer* renderer);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // A missing or unreadable file is logged once and reads as not found from then on.
    const Info& Describe(const std::string& name);
    // A texture whose longer side has at least `longSidePixels` pixels (power-of-two steps up to
    // kMaxSide), or null when the art is missing. With exact sizes on, a picture asked for at the same
    // size frame after frame gets a texture of exactly that size, which the software renderer copies
    // without scaling. A picture that grows past its texture (a zoom, a panel popping up) is made larger
    // on a worker while the texture it has, at least a third of the size, stands in: no frame waits for it.
    const Texture* Get(const std::string& name, float longSidePixels);
    // Starts making the texture Get would give for `longSidePixels` on a worker, unless there is one:
    // for a picture the scene is about to show (a slot's next sprite), so that no frame waits for it.
    void Prepare(const std::string& name, float longSidePixels);
    // Also keeps the pixels each texture was made from (the software renderer reads them back).
    void SetExactSizes(bool exact) { exact_ = exact; }
    // The 32-bit pixels a texture of this library was made from, with exact sizes on; else null.
    const SDL_Surface* PixelsOf(SDL_Texture* texture) const;
    // Ends a frame: exact-size textures no frame asked for in a while are freed.
    void EndFrame();
    // Drops every texture; the next draws rasterise again.
    void Clear();
    // Told about each texture just before it is freed.
    std::function<void(SDL_Texture*)> beforeDestroy;

    // While deferring, Get remembers what it would have to rasterise and returns null instead;
    // RasteriseDeferred then makes all of them at once on worker threads. A frame that needs many new
    // pictures (the first frame of a screen) waits for the slowest one rather than for their sum.
    void SetDeferring(bool deferring) { deferring_ = deferring; }
    // Pictures rasterised together this way are kept on disk in `cache` and read back on later runs.
    // The folder is kept to its size from the start, not only once a run adds to it.
    void SetCache(ArtCache cache) {
        cache_ = std::move(cache);
        cache_.Prune();
    }
    bool Deferring() const { return deferring_; }
    bool HasDeferred() const { return !deferred_.empty(); }
    void RasteriseDeferred();

    static constexpr int kMaxSide = 2048;

    // The natural size and slice border written in an SVG's root element.
    static std::optional<Info> ReadHeader(std::string_view svg);
    // Rasterises SVG text to fit width x height, keeping its aspect; null and SDL_GetError on failure.
    // Large pictures are made in bands on several threads.
    static SDL_Surface* Rasterise(const std::string& svg, int width, int height);
    // The same in one piece on this thread.
    static SDL_Surface* RasteriseWhole(const std::string& svg, int width, int height);

  private:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };
    static constexpr int kMaxBands = 8;

    static std::optional<Box> ReadBox(std::string_view svg);
    // The SVG with its root's size, view box and aspect attributes taken out.
    static std::string WithoutSize(const std::string& svg);
    struct Exact {
        Texture texture;
        uint64_t lastUsed = 0;
    };
    struct Seen {
        int frames = 0;  // consecutive frames this size was asked for
        uint64_t last = 0;
    };
    struct Entry {
        Info info;
        std::string svg;
        std::map<int, Texture> bySide;  // by the longer side in pixels
        std::map<int, Exact> exact;     // by the longer side in pixels, as drawn
        std::map<int, Seen> seen;
        // Exact sizes being rasterised on a worker, by the longer side.
        std::map<int, std::future<SDL_Surface*>> making;
        // Larger power-of-two sides being rasterised on a worker while a smaller one stands in.
        std::map<int, std::future<SDL_Surface*>> coming;
    };

    // The exact-size texture for `side`, made once the size has held for a few frames; else null. It is
    // rasterised on a worker meanwhile, so that a size a zoom passes through never stalls a frame.
    const Texture* ExactFor(const std::string& name, Entry& entry, int side);
    // What draws while `side` is made on a worker: that side once it is ready, else the largest texture
    // kept that is at least a third as large; null when there is none and the caller must wait for it.
    const Texture* StandIn(const std::string& name, Entry& entry, int side);
    // Starts rasterising `side` of `entry` on a worker, unless it is under way.
    void MakeComing(Entry& entry, int side);
    // Waits for the workers of `entry` and frees what they made.
    static void DropMaking(Entry& entry);
    SDL_Texture* MakeTexture(const std::string& name, Entry& entry, SDL_Surface* surface);
    void DestroyTexture(SDL_Texture* texture);

    Entry& Find(const std::string& name);
    // The side a request for `wanted` pixels is made at, and its size in pixels.
    static SDL_Point SizeFor(const Info& info, int side);
    const Texture* Keep(const std::string& name, Entry& entry, int side, SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool deferring_ = false;
    std::map<std::string, int> deferred_;  // art name to the longest side asked for
    bool exact_ = false;
    ArtCache cache_;
    std::map<SDL_Texture*, SDL_Surface*> pixels_;
    uint64_t frame_ = 1;
    int exactMadeThisFrame_ = 0;
};

}  // namespace zx::sdl
