/*
 * Turns a run-time picture into an SDL texture that is ready to draw, refilling it when the
 * picture's version differs from the one last uploaded. Get does the work in order: check the
 * pixels, choose a size, find the entry by address, recreate the texture if its size differs, then
 * upload. Destroy and Get both report through `changed`, so whoever remembers a texture by address
 * can drop what it knew. Sweep removes entries whose picture has expired.
 */
#include "platform/sdl/render/RuntimeTextures.h"

#include <cmath>

namespace zx::sdl {
namespace {

// Copies larger than this on a side are not worth keeping scaled; the renderer scales those itself.
constexpr int kMaxScaledSide = 4096;

}  // namespace

RuntimeTextures::~RuntimeTextures() {
    for (auto& [key, entry] : entries_) {
        Destroy(entry);
    }
}

void RuntimeTextures::Destroy(Entry& entry) {
    // Reported while the handle still exists, since SDL may give a later texture the same address.
    if (entry.texture && changed) {
        changed(entry.texture);
    }
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

bool RuntimeTextures::Upload(const Texture2D& picture, Entry& entry) {
    // Equal sizes mean Get made the copy as RGB24, so the picture's three-byte rows go in
    // unconverted. Any other size means RGB888, which the path below produces; the two choices
    // must stay in step.
    if (entry.width == picture.width && entry.height == picture.height) {
        return SDL_UpdateTexture(entry.texture, nullptr, picture.rgb.data(), picture.width * 3) == 0;
    }
    // SDL_SoftStretchLinear works on 32-bit surfaces only, so the picture is widened to 32 bits
    // before it is scaled.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_RGB888);
    bool done =
        source && scaled &&
        SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGB24, picture.rgb.data(),
                          picture.width * 3, SDL_PIXELFORMAT_RGB888, source->pixels, source->pitch) == 0 &&
        SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0 &&
        SDL_UpdateTexture(entry.texture, nullptr, scaled->pixels, scaled->pitch) == 0;
    SDL_FreeSurface(source);
    SDL_FreeSurface(scaled);
    return done;
}

SDL_Texture* RuntimeTextures::Get(const std::shared_ptr<const Texture2D>& texture, float width,
                                  float height) {
    if (!texture || texture->Empty() ||
        texture->rgb.size() < static_cast<size_t>(texture->width) * texture->height * 3) {
        return nullptr;
    }
    int w = texture->width, h = texture->height;
    // The default size of 0 x 0 fails this test and keeps the picture's own size. With exact
    // sizes, a draw at 799.6 x 449.8 gives an 800 x 450 copy.
    if (exact_ && width >= 1 && height >= 1 && width <= kMaxScaledSide && height <= kMaxScaledSide) {
        w = int(std::lround(width));
        h = int(std::lround(height));
    }
    Entry& entry = entries_[texture.get()];
    // The same address may now belong to a new texture; its old copy is stale then.
    if (entry.source.lock() != texture) {
        entry.source = texture;
        entry.version = texture->version + 1;
    }
    if (!entry.texture || entry.width != w || entry.height != h) {
        Destroy(entry);
        bool scaled = w != texture->width || h != texture->height;
        entry.texture = SDL_CreateTexture(renderer_, scaled ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB24,
                                          SDL_TEXTUREACCESS_STREAMING, w, h);
        entry.width = w;
        entry.height = h;
        // A number that differs from the current version, so the new, still blank texture is
        // filled further down in this same call.
        entry.version = texture->version + 1;
        if (!entry.texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    if (entry.version != texture->version) {
        if (!Upload(*texture, entry)) {
            return nullptr;
        }
        entry.version = texture->version;
        if (changed) {
            changed(entry.texture);
        }
    }
    return entry.texture;
}

void RuntimeTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Destroy(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zx::sdl
