/*
 * Turns image bytes into a 24-bit RGB texture in two stages: stb_image reads just the header for
 * the limits, then SDL_image decodes the pixels. A picture must therefore be recognised by both
 * libraries. Each refusal returns null with its reason, and the SDL surfaces are released on every
 * path.
 */
#include "platform/media/desktop/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb/stb_image.h>

#include <cstring>

namespace zx {
namespace {

std::shared_ptr<Texture2D> Refuse(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Texture2D> SdlPictureDecoder::Decode(std::string_view bytes, const PictureLimits& limits,
                                                     std::string* why) {
    if (bytes.empty()) {
        return Refuse(why, "no bytes");
    }
    if (bytes.size() > limits.maxBytes) {
        return Refuse(why, "larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    int width = 0, height = 0, channels = 0;
    // Reading the size from the header avoids allocating the pixels of an oversized picture. Sides
    // equal to the limit pass: by default 2048 is accepted and 2049 refused.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &width, &height, &channels)) {
        return Refuse(why, "not a picture");
    }
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide) {
        return Refuse(why, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                               " is over the " + std::to_string(limits.maxSide) + " pixel limit");
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the source, whether or not the decoding works.
    SDL_Surface* decoded = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!decoded) {
        return Refuse(why, std::string("cannot decode: ") + IMG_GetError());
    }
    // Whatever layout was decoded becomes three bytes a pixel, which drops transparency. The
    // original is freed before the test so that a failed conversion does not leak it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    if (!rgb) {
        return Refuse(why, std::string("cannot convert: ") + SDL_GetError());
    }
    auto texture = std::make_shared<Texture2D>();
    texture->width = rgb->w;
    texture->height = rgb->h;
    texture->rgb.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
    SDL_LockSurface(rgb);
    // Surface rows may be padded while the texture's are not: a width of 5 needs 15 bytes but can
    // have a pitch of 16.
    for (int y = 0; y < rgb->h; ++y) {
        std::memcpy(texture->rgb.data() + static_cast<size_t>(y) * rgb->w * 3,
                    static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                    static_cast<size_t>(rgb->w) * 3);
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    texture->version = 1;
    return texture;
}

}  // namespace zx
