// While the camera moves or closes in, the pieces at the bottom of the world that stay the same (the
// ground, the roads) drawn once into one picture, a little finer than the frame needs, over the part of the
// world the coming frames show; each frame then copies that picture, scaled down, in place of drawing those
// pieces again, and a new one is made when the frame outgrows it. For the software renderer, whose
// textures' pixels are at hand.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "platform/sdl/render/Affine.h"
#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

class HelperThread;

class StillWorld {
  public:
    // A part of the world in world units, y up.
    struct Area {
        float left = 0, bottom = 0, right = 0, top = 0;

        bool Contains(const Area& inner) const;
        static Area Bounds(const Area& a, const Area& b);
        static std::optional<Area> Overlap(const Area& a, const Area& b);
    };
    // What a new picture covers and how finely.
    struct Plan {
        Area area;
        float pixelsPerUnit = 0;
        int width = 0, height = 0;
    };

    // A picture is drawn up to this much finer than the frame, so that it serves the frames of a zoom
    // until they need more; copied down by much more than this, it would lose detail to filtering.
    static constexpr float kFiner = 1.5f;
    // Nor larger than this many times the frame's pixels: a long pan or a zoom out is drawn as it goes.
    static constexpr float kMostFramesOfPixels = 3;

    explicit StillWorld(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StillWorld();
    StillWorld(const StillWorld&) = delete;
    StillWorld& operator=(const StillWorld&) = delete;

    // The picture for a frame showing `view` at `pixelsPerUnit` on its way to `target` at
    // `targetPixelsPerUnit`, inside `ground` (the world the first piece covers); none when it would be too
    // large for a frame of `framePixels`.
    static std::optional<Plan> PlanFor(const Area& view, float pixelsPerUnit, const Area& target,
                                       float targetPixelsPerUnit, const Area& ground, int64_t framePixels);
    // World units to the picture's pixels.
    static Affine WorldToPicture(const Area& area, float pixelsPerUnit);

    // Whether the picture shows exactly the pieces `items` begins with (by their hashes), covers `view`,
    // and is at least as fine as `pixelsPerUnit` and at most kFiner times finer.
    bool Fits(const std::vector<uint64_t>& items, const Area& view, float pixelsPerUnit) const;
    // Draws `list` (the pieces `items` recorded through WorldToPicture) as the picture, in `format`; false,
    // leaving no picture, unless its first call covers the whole picture opaquely and every call can be
    // drawn from pixels at hand.
    bool Make(const Plan& plan, std::vector<uint64_t> items, const DisplayList& list, Uint32 format,
              const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf,
              HelperThread* helper = nullptr);
    // The same drawing on a worker thread, so that no frame waits for it: false when it cannot be made;
    // the picture serves once TakeFromWorker finds it done. `list` must hold until then; every texture's
    // pixels are looked up here, on the calling thread.
    bool MakeOnWorker(const Plan& plan, std::vector<uint64_t> items, const DisplayList& list, Uint32 format,
                      const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf);
    // Whether a picture is being made on a worker.
    bool OnWorker() const { return working_.valid(); }
    // Puts in place the picture the worker has finished: true when it now serves; false while the worker
    // is still drawing, or when the drawing failed (no picture then).
    bool TakeFromWorker();
    void Drop();

    SDL_Texture* Texture() const { return texture_; }
    const Plan& Made() const { return made_; }
    // How many of the world's first pieces the picture stands for.
    size_t Count() const { return items_.size(); }
    // Told about the texture before it is freed or drawn again.
    std::function<void(SDL_Texture*)> beforeChange;

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    Plan made_;
    std::vector<uint64_t> items_;
    // A picture being drawn on a worker into the locked texture's pixels, and what it will stand for.
    std::future<bool> working_;
    SDL_Surface* workingSurface_ = nullptr;
    Plan workingPlan_;
    std::vector<uint64_t> workingItems_;
    std::map<SDL_Texture*, const SDL_Surface*> workingPixels_;
};

}  // namespace zx::sdl
