// GPU copies of the textures made at run time: uploaded on first draw and again when their version moves
// on; a copy whose texture is gone is dropped at the next sweep. For the software renderer a copy is kept
// at the size it is drawn, scaled once per new picture (a video's 30 frames a second) rather than on every
// draw, so that each draw is a plain copy.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/canvas/Texture2D.h"

namespace zx::sdl {

class RuntimeTextures {
  public:
    explicit RuntimeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RuntimeTextures();
    RuntimeTextures(const RuntimeTextures&) = delete;
    RuntimeTextures& operator=(const RuntimeTextures&) = delete;

    // Copies are kept at the size they are drawn (the software renderer's copies are fastest one to one).
    void SetExactSizes(bool exact) { exact_ = exact; }
    // Null when the texture is empty or cannot be made. `width` x `height` is the size it is drawn at, in
    // pixels.
    SDL_Texture* Get(const std::shared_ptr<const Texture2D>& texture, float width = 0, float height = 0);
    // Frees the copies of textures no one holds any more.
    void Sweep();
    // Called when a copy's pixels change, and before a copy is destroyed.
    std::function<void(SDL_Texture*)> changed;

  private:
    struct Entry {
        std::weak_ptr<const Texture2D> source;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
    };
    // Writes the picture into the copy, scaled to the copy's size.
    bool Upload(const Texture2D& picture, Entry& entry);
    void Destroy(Entry& entry);

    SDL_Renderer* renderer_;
    bool exact_ = false;
    std::map<const Texture2D*, Entry> entries_;
};

}  // namespace zx::sdl
