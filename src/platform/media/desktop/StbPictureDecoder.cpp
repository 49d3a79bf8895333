/*
 * Decodes image bytes with stb_image alone, in order of cost: byte count, header, then pixels. A
 * refusal at any stage returns null and gives its reason if the caller passed a place for it. The
 * result is a tightly packed RGB texture that owns its copy of the pixels.
 */
#include "platform/media/desktop/StbPictureDecoder.h"

#include <stb/stb_image.h>

#include <cstring>
#include <memory>

namespace zx {
namespace {

std::shared_ptr<Texture2D> Refuse(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Texture2D> StbPictureDecoder::Decode(std::string_view bytes, const PictureLimits& limits,
                                                     std::string* why) {
    if (bytes.empty()) {
        return Refuse(why, "no bytes");
    }
    if (bytes.size() > limits.maxBytes) {
        return Refuse(why, "larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        return Refuse(why, "not a picture");
    }
    // Tested before the load below, which allocates memory for the whole picture.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide) {
        return Refuse(why, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                               " is over the " + std::to_string(limits.maxSide) + " pixel limit");
    }
    // The final 3 forces three channels whatever the file holds; channels still receives the
    // file's own count. The deleter returns the buffer to stb_image on every way out.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgb(
        stbi_load_from_memory(data, size, &width, &height, &channels, 3), &stbi_image_free);
    if (!rgb) {
        const char* reason = stbi_failure_reason();
        return Refuse(why, std::string("cannot decode: ") + (reason ? reason : "unknown fault"));
    }
    auto texture = std::make_shared<Texture2D>();
    texture->width = width;
    texture->height = height;
    // Rows have no padding, so a single copy will do: 640x480 is 921600 bytes.
    texture->rgb.resize(static_cast<size_t>(width) * height * 3);
    std::memcpy(texture->rgb.data(), rgb.get(), texture->rgb.size());
    texture->version = 1;
    return texture;
}

}  // namespace zx
