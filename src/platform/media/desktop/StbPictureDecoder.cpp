/*
 * Turns the bytes of one picture into a Texture2D of tightly packed 24-bit RGB, shrunk when the
 * limits ask for it. Decode runs its checks from cheapest to dearest: byte count, PNG chunk
 * lengths, the sides given in the header, and only then the full decode. A failed check leaves
 * through Refuse, which stores the reason if the caller wants it and yields the null result.
 */
#include "platform/media/desktop/StbPictureDecoder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// False when a PNG's chunk says it is longer than what is left of the file: stb reserves memory for what the
// chunk says before reading it, so a few hundred bytes could make it ask for gigabytes.
bool PngChunksFitTheFile(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(kSignature)) {
        return true;
    }
    size_t at = kSignature.size();
    // Every chunk is its length and type, its data, and a check word: 12 bytes and the data.
    while (bytes.size() - at >= 8) {
        // Chunk lengths are big-endian. The casts come before the shifts, as a byte of 128 or more
        // shifted by 24 would overflow an int.
        const auto* head = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const uint64_t length =
            uint64_t(head[0]) << 24 | uint64_t(head[1]) << 16 | uint64_t(head[2]) << 8 | head[3];
        const size_t left = bytes.size() - at;
        // Testing `left < 12` first keeps `left - 12` from wrapping below zero. With 50 bytes left
        // a chunk may hold 38, so a declared 100 is refused. This also keeps `at` within the file,
        // which the loop's subtraction relies on.
        if (left < 12 || length > left - 12) {
            return false;
        }
        if (bytes.substr(at + 4, 4) == "IEND") {
            return true;
        }
        at += 12 + size_t(length);
    }
    return true;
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
    if (!PngChunksFitTheFile(bytes)) {
        return Refuse(why, "a PNG chunk runs past the end of the file");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        return Refuse(why, "not a picture");
    }
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide) {
        return Refuse(why, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                               " is over the " + std::to_string(limits.maxSide) + " pixel limit");
    }
    // The 3 asks for RGB whatever the file holds; `channels` still receives the file's own count.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgb(
        stbi_load_from_memory(data, size, &width, &height, &channels, 3), &stbi_image_free);
    if (!rgb) {
        const char* reason = stbi_failure_reason();
        return Refuse(why, std::string("cannot decode: ") + (reason ? reason : "unknown fault"));
    }
    auto texture = std::make_shared<Texture2D>();
    double fit = 1;
    if (limits.fitWidth > 0 && limits.fitHeight > 0) {
        // One factor for both sides keeps the proportions, and the 1.0 prevents enlarging:
        // 4000x1000 fitted into 1000x1000 gives min(1, 0.25, 1), so 1000x250.
        fit = std::min({1.0, double(limits.fitWidth) / width, double(limits.fitHeight) / height});
    }
    // A thin picture can round to nothing: 4000x1 at 0.25 gives a height of 0, raised to 1.
    texture->width = std::max(1, int(std::lround(width * fit)));
    texture->height = std::max(1, int(std::lround(height * fit)));
    texture->rgb.resize(static_cast<size_t>(texture->width) * texture->height * 3);
    if (fit < 1) {
        stbir_resize_uint8(rgb.get(), width, height, 0, texture->rgb.data(), texture->width, texture->height,
                           0, 3);
    } else {
        std::memcpy(texture->rgb.data(), rgb.get(), texture->rgb.size());
    }
    texture->version = 1;
    return texture;
}

}  // namespace zx
