/*
 * Keeps one SDL texture per live run-time texture, found by its address. Get makes or refreshes
 * the copy, and Sweep and the destructor free it, so a pointer from Get is borrowed and must not
 * be used after that. A change of size also replaces the copy.
 */
#include "platform/sdl/RuntimeTextures.h"

namespace zx::sdl {

RuntimeTextures::~RuntimeTextures() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* RuntimeTextures::Get(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture || texture->Empty() ||
        texture->rgb.size() < static_cast<size_t>(texture->width) * texture->height * 3) {
        return nullptr;
    }
    Entry& entry = entries_[texture.get()];
    // The same address may now belong to a new texture; its old copy is stale then.
    if (entry.source.lock() != texture) {
        entry.source = texture;
        // Any number other than the current version forces the upload below: at version 4 this
        // stores 5.
        entry.version = texture->version + 1;
    }
    if (!entry.texture || entry.width != texture->width || entry.height != texture->height) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                          texture->width, texture->height);
        entry.width = texture->width;
        entry.height = texture->height;
        entry.version = texture->version + 1;
        if (!entry.texture) {
            // The entry stays with a null texture, so the next Get tries again.
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    if (entry.version != texture->version) {
        // Rows are tightly packed, three bytes a pixel; the size test at the top guarantees enough
        // data.
        SDL_UpdateTexture(entry.texture, nullptr, texture->rgb.data(), texture->width * 3);
        entry.version = texture->version;
    }
    return entry.texture;
}

void RuntimeTextures::Sweep() {
    std::erase_if(entries_, [](auto& item) {
        if (!item.second.source.expired()) {
            return false;
        }
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace zx::sdl
