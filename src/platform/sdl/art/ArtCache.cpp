/*
 * Stores rasterised pictures as one file each and reads them back, with every failure reported as
 * a miss or as false. Load and Store agree on a file through PathFor, which names it by a hash of
 * the SVG text and the requested size, and through a header that repeats the hash and gives the
 * real pixel size. Store writes under a temporary name and renames at the end. Load refreshes the
 * file's time, which is the order Prune deletes in, so the three methods share no state but the
 * folder itself.
 */
#include "platform/sdl/art/ArtCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/RegularFile.h"

namespace zx::sdl {
namespace {

constexpr char kMagic[4] = {'Z', 'X', 'A', '1'};
// Larger than any picture the art library makes (kMaxSide squared): a header that says more is damaged.
constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
constexpr std::string_view kExtension = ".px";
constexpr std::string_view kTemporary = ".tmp-";
// A file being written aside by a run still going is younger than this.
constexpr auto kAbandoned = std::chrono::hours(1);

// The 64-bit FNV-1a hash, with multiplication wrapping on overflow. File names rest on it, so it
// must give the same value in each run; changing it turns every kept file into a miss.
uint64_t Fnv1a(std::string_view text, uint64_t value = 14695981039346656037ull) {
    for (unsigned char ch : text) {
        value = (value ^ ch) * 1099511628211ull;
    }
    return value;
}

// On disk: the magic, width and height (32-bit), the art's key (64-bit), then the rows; no padding.
struct Header {
    // The size is that of the stored pixels, which can differ from the size asked for and put in
    // the file name.
    int32_t size[2];
    uint64_t key;
};
// Summed field by field, 4 + 8 + 8 = 20 bytes, because sizeof(Header) leaves out the magic and
// could include padding.
constexpr size_t kHeaderBytes = sizeof kMagic + 2 * sizeof(int32_t) + sizeof(uint64_t);

// A read may return fewer bytes than asked or be interrupted by a signal, so it loops until all
// have arrived. End of file before that counts as failure.
bool ReadAll(int fd, char* into, size_t bytes) {
    while (bytes > 0) {
        ssize_t got = read(fd, into, bytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        into += got;
        bytes -= size_t(got);
    }
    return true;
}

// Carries on after a partial write or an interrupting signal; false can leave part of the bytes in
// the file.
bool WriteAll(int fd, const char* from, size_t bytes) {
    while (bytes > 0) {
        ssize_t wrote = write(fd, from, bytes);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        from += wrote;
        bytes -= size_t(wrote);
    }
    return true;
}

// The header of an open cache file whose size is what its header promises; a header claiming more pixels
// than the file holds would make us allocate for them.
std::optional<Header> CheckedHeader(int fd, uint64_t key) {
    // On success the file position is left just past the header, where Load starts reading rows.
    char bytes[kHeaderBytes];
    struct stat info {};
    if (fstat(fd, &info) != 0 || !ReadAll(fd, bytes, sizeof bytes) ||
        std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    Header header{};
    std::memcpy(header.size, bytes + sizeof kMagic, sizeof header.size);
    std::memcpy(&header.key, bytes + sizeof kMagic + sizeof header.size, sizeof header.key);
    // The product is taken in 64 bits, so two large sides cannot overflow before the limit is
    // tested. The key is compared as well, which catches a file holding other art than its name
    // says.
    if (header.size[0] <= 0 || header.size[1] <= 0 || int64_t(header.size[0]) * header.size[1] > kMaxPixels ||
        header.key != key) {
        return std::nullopt;
    }
    // A 100 by 50 picture must be exactly 20 + 100 * 50 * 4 = 20020 bytes; a longer file is
    // refused just like a shorter one.
    uint64_t expected = kHeaderBytes + uint64_t(header.size[0]) * uint64_t(header.size[1]) * 4;
    if (uint64_t(info.st_size) != expected) {
        return std::nullopt;
    }
    return header;
}

}  // namespace

std::string ArtCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative or empty path is passed over, as it would depend on the directory the program was
    // started in.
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
    // Key 0x1f at 512 by 256 gives "000000000000001f-512x256.px". The ending must stay equal to
    // kExtension, or Prune would no longer count these files.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(Fnv1a(svg)), width,
                  height);
    return folder_ + "/" + name;
}

SDL_Surface* ArtCache::Load(std::string_view svg, int width, int height) const {
    if (!Enabled() || width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) {
        return nullptr;
    }
    std::string path = PathFor(svg, width, height);
    // Anyone can put files in the cache folder: a pipe would hang the start, a link lead elsewhere.
    std::string problem;
    int fd = OpenRegularFile(path, O_RDONLY, problem);
    if (fd < 0) {
        return nullptr;
    }
    std::optional<Header> header = CheckedHeader(fd, Fnv1a(svg));
    // Sized from the header, not from the arguments. The caller owns the surface and frees it.
    SDL_Surface* pixels = header ? SDL_CreateRGBSurfaceWithFormat(0, header->size[0], header->size[1], 32,
                                                                  SDL_PIXELFORMAT_RGBA32)
                                 : nullptr;
    // Rows are packed in the file but may be padded in memory, so each goes to its own pitch
    // offset. A failed read clears pixels, which also ends the loop.
    for (int y = 0; pixels && y < header->size[1]; ++y) {
        char* row = static_cast<char*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch);
        if (!ReadAll(fd, row, size_t(header->size[0]) * 4)) {
            SDL_FreeSurface(pixels);
            pixels = nullptr;
        }
    }
    if (pixels) {
        // Sets the file's times to now; Prune reads the modification time as the last use. The
        // result is ignored, as a failure costs only the file's place in that order.
        futimens(fd, nullptr);
    }
    close(fd);
    return pixels;
}

bool ArtCache::Store(std::string_view svg, int width, int height, SDL_Surface& pixels) const {
    if (!Enabled() || width <= 0 || height <= 0 || pixels.w <= 0 || pixels.h <= 0) {
        return false;
    }
    // Either the caller's own surface or a converted copy; only the copy is freed further down.
    SDL_Surface* rgba = pixels.format->format == SDL_PIXELFORMAT_RGBA32
                            ? &pixels
                            : SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    // An error here is not checked: without the folder, opening the temporary file fails and Store
    // returns false.
    std::error_code failed;
    std::filesystem::create_directories(folder_, failed);
    std::string path = PathFor(svg, width, height);
    // Written aside and renamed into place, so a reader never sees half a file.
    std::string temporary = path + ".tmp-" + std::to_string(getpid()) + "-" +
                            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Made new, never written through a link planted under its name.
    unlink(temporary.c_str());
    std::string problem;
    int fd = OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_EXCL, problem);
    bool written = fd >= 0;
    if (written) {
        char header[kHeaderBytes];
        // Records the real size of the pixels, while width and height only go into the name.
        int32_t size[2] = {pixels.w, pixels.h};
        uint64_t key = Fnv1a(svg);
        std::memcpy(header, kMagic, sizeof kMagic);
        std::memcpy(header + sizeof kMagic, size, sizeof size);
        std::memcpy(header + sizeof kMagic + sizeof size, &key, sizeof key);
        written = WriteAll(fd, header, sizeof header);
        for (int y = 0; y < rgba->h && written; ++y) {
            written = WriteAll(fd, static_cast<const char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                               size_t(rgba->w) * 4);
        }
        // close comes first in the condition so that it runs even after a failed write, and an
        // error it reports spoils the file too.
        written = close(fd) == 0 && written;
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
        // Separate from the iterator's own error code, so one entry that cannot be examined is
        // skipped without ending the scan.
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
        // Tested before the extension. Temporary files are not counted in the total, and one
        // younger than kAbandoned may still be in use by another process.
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
        // With files of 60, 50 and 40 MB, oldest first, and a limit of 128 MB, removing the first
        // brings 150 down to 90 and the loop stops.
        if (total <= mostBytes) {
            break;
        }
        std::error_code unremoved;
        // Only a file really removed lowers the total; otherwise the next oldest has to make up
        // for it.
        if (fs::remove(file.path, unremoved)) {
            total -= file.bytes;
        }
    }
}

}  // namespace zx::sdl
