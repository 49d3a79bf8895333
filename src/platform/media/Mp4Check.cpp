/*
 * Walks the top-level boxes of an MP4 from offset 0 to the end, reading only their headers through
 * a callback, so the cost grows with the number of boxes and not with the file's size. Bytes in
 * memory and files on disk share that walk: each supplies a reader that succeeds only when all the
 * requested bytes were delivered. The first broken rule ends the walk with a reason, which a
 * caller may decline by passing null.
 */
#include "platform/media/Mp4Check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/RegularFile.h"

namespace zx::Mp4Check {
namespace {

// More top-level boxes than any real file has; bounds the walk over a hostile one.
constexpr int kMaxBoxes = 4096;

bool Fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

uint64_t BigEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

// Keeps `at` <= `size`: each box is measured against `size - at`, which cannot wrap, while `at +
// boxSize` could with a 64-bit size taken from the file. In a 100-byte file, a 24-byte ftyp moves
// `at` to 24 and leaves at most 76 for the next box.
bool Check(uint64_t size, const ReadAt& read, std::string* why) {
    if (size < kMinBytes) {
        return Fail(why, "too short for an MP4 file");
    }
    bool sawMovie = false;
    uint64_t at = 0;
    for (int index = 0; at < size; ++index) {
        if (index >= kMaxBoxes) {
            return Fail(why, "too many top-level boxes");
        }
        uint8_t header[16];
        if (size - at < 8 || !read(at, header, 8)) {
            return Fail(why, "a box header is cut off");
        }
        uint64_t boxSize = BigEndian(header, 4);
        uint64_t headerSize = 8;
        // Two sizes are special: 1 puts the real size in the 8 bytes after the type, 0 runs the
        // box to the end of the file.
        if (boxSize == 1) {
            if (size - at < 16 || !read(at + 8, header + 8, 8)) {
                return Fail(why, "a large box header is cut off");
            }
            boxSize = BigEndian(header + 8, 8);
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - at;
        }
        // Also guarantees progress: a large size of 0 would leave `at` where it is.
        if (boxSize < headerSize) {
            return Fail(why, "a box is smaller than its header");
        }
        if (boxSize > size - at) {
            return Fail(why, "a box runs past the end of the file");
        }
        char type[5] = {};
        std::memcpy(type, header + 4, 4);
        if (index == 0 && std::strcmp(type, "ftyp") != 0) {
            return Fail(why, "no file-type box at the start");
        }
        sawMovie = sawMovie || std::strcmp(type, "moov") == 0;
        at += boxSize;
    }
    if (!sawMovie) {
        return Fail(why, "no movie box");
    }
    return true;
}

bool CheckBytes(const uint8_t* data, size_t size, std::string* why) {
    return Check(
        size,
        [data, size](uint64_t offset, uint8_t* out, size_t count) {
            // Compared by subtraction, so `offset + count` cannot overflow.
            if (offset > size || count > size - offset) {
                return false;
            }
            std::memcpy(out, data + offset, count);
            return true;
        },
        why);
}

bool CheckFile(const std::string& path, uint64_t maxBytes, std::string* why) {
    // The cache folder is open to others: a pipe there would hang the check, a link lead to any file.
    std::string problem;
    int fd = OpenRegularFile(path, O_RDONLY, problem);
    if (fd < 0) {
        return Fail(why, "the file " + problem);
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return Fail(why, "cannot read the file's size");
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        return Fail(why, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bool sound = Check(
        static_cast<uint64_t>(info.st_size),
        [fd](uint64_t offset, uint8_t* out, size_t count) {
            // A short read counts as a failure, as when the file shrinks after fstat.
            return pread(fd, out, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
        },
        why);
    close(fd);
    return sound;
}

}  // namespace zx::Mp4Check
