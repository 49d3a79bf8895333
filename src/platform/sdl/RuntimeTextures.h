// GPU copies of the textures made at run time: uploaded on first draw and again when their version moves
// on; a copy whose texture is gone is dropped at the next sweep.
#pragma once

#include <SDL.h>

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

    // Null when the texture is empty or cannot be made.
    SDL_Texture* Get(const std::shared_ptr<const Texture2D>& texture);
    // Frees the copies of textures no one holds any more.
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<const Texture2D> source;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
    };
    SDL_Renderer* renderer_;
    std::map<const Texture2D*, Entry> entries_;
};

}  // namespace zx::sdl
