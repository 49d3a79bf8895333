#include "platform/sdl/art/ArtCache.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace zx::sdl {
namespace {

constexpr char kMagic[4] = {'Z', 'X', 'A', '1'};
// Larger than any picture the art library makes (kMaxSide squared): a header that says more is damaged.
constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
constexpr std::string_view kExtension = ".px";
constexpr std::string_view kTemporary = ".tmp-";
// A file being written aside by a run still going is younger than this.
constexpr auto kAbandoned = std::chrono::hours(1);

uint64_t Fnv1a(std::string_view text, uint64_t value = 14695981039346656037ull) {
    for (unsigned char ch : text) {
        value = (value ^ ch) * 1099511628211ull;
    }
    return value;
}

}  // namespace

std::string ArtCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') {
        return std::string(xdg) + "/zorvex/art";
    }
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return std::string(home) + "/.cache/zorvex/art";
    }
    return "";
}

std::string ArtCache::PathFor(std::string_view svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(Fnv1a(svg)), width,
                  height);
    return folder_ + "/" + name;
}

SDL_Surface* ArtCache::Load(std::string_view svg, int width, int height) const {
    if (!Enabled() || width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) {
        return nullptr;
    }
    std::string path = PathFor(svg, width, height);
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    int32_t size[2] = {};
    uint64_t key = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0 ||
        int64_t(size[0]) * size[1] > kMaxPixels || !in.read(reinterpret_cast<char*>(&key), sizeof key) ||
        key != Fnv1a(svg)) {
        return nullptr;
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) {
        return nullptr;
    }
    for (int y = 0; y < size[1]; ++y) {
        char* row = static_cast<char*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch);
        if (!in.read(row, std::streamsize(size[0]) * 4)) {
            SDL_FreeSurface(pixels);
            return nullptr;
        }
    }
    std::error_code failed;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), failed);
    return pixels;
}

bool ArtCache::Store(std::string_view svg, int width, int height, SDL_Surface& pixels) const {
    if (!Enabled() || width <= 0 || height <= 0 || pixels.w <= 0 || pixels.h <= 0) {
        return false;
    }
    SDL_Surface* rgba = pixels.format->format == SDL_PIXELFORMAT_RGBA32
                            ? &pixels
                            : SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    std::error_code failed;
    std::filesystem::create_directories(folder_, failed);
    std::string path = PathFor(svg, width, height);
    // Written aside and renamed into place, so a reader never sees half a file.
    std::string temporary = path + ".tmp-" + std::to_string(getpid()) + "-" +
                            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        int32_t size[2] = {pixels.w, pixels.h};
        uint64_t key = Fnv1a(svg);
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        for (int y = 0; y < rgba->h && out; ++y) {
            out.write(static_cast<const char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                      std::streamsize(rgba->w) * 4);
        }
        written = bool(out);
    }
    if (rgba != &pixels) {
        SDL_FreeSurface(rgba);
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temporary, failed);
        return false;
    }
    return true;
}

void ArtCache::Prune(uintmax_t mostBytes) const {
    namespace fs = std::filesystem;
    if (!Enabled()) {
        return;
    }
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        uintmax_t bytes;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    std::error_code failed;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder_, failed), end; !failed && it != end; it.increment(failed)) {
        std::error_code unreadable;
        if (!it->is_regular_file(unreadable)) {
            continue;
        }
        std::string name = it->path().filename().string();
        fs::file_time_type used = it->last_write_time(unreadable);
        uintmax_t bytes = it->file_size(unreadable);
        if (unreadable) {
            continue;
        }
        if (name.find(kTemporary) != std::string::npos) {
            if (now - used > kAbandoned) {
                fs::remove(it->path(), unreadable);
            }
        } else if (name.ends_with(kExtension)) {
            kept.push_back({it->path(), used, bytes});
            total += bytes;
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& file : kept) {
        if (total <= mostBytes) {
            break;
        }
        std::error_code unremoved;
        if (fs::remove(file.path, unremoved)) {
            total -= file.bytes;
        }
    }
}

}  // namespace zx::sdl
