// The write-ahead log's frame checksums and the database header's page count, read as SQLite lays them out.
#include "core/PrefsFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "core/RegularFile.h"

namespace zx {
namespace {

constexpr size_t kLogHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kLogMagic = 0x377f0682;
constexpr uint32_t kLogVersion = 3007000;
// The store is small; a log past this is not one we wrote and is left to SQLite.
constexpr size_t kLargestLogChecked = 64u << 20;
constexpr size_t kDatabaseHeaderBytes = 100;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t Word(const std::string& bytes, size_t at, bool bigEndian) {
    if (bigEndian) {
        return BigEndian32(bytes, at);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// SQLite's running checksum over a run of 8-byte pairs of words.
void Checksum(const std::string& bytes, size_t at, size_t size, bool bigEndian,
              std::array<uint32_t, 2>& sum) {
    for (size_t i = at; i + 8 <= at + size; i += 8) {
        sum[0] += Word(bytes, i, bigEndian) + sum[1];
        sum[1] += Word(bytes, i + 4, bigEndian) + sum[0];
    }
}

}  // namespace

std::optional<std::string> DamagedLog(const std::string& logPath) {
    std::string error;
    std::optional<std::string> log = ReadRegularFile(logPath, kLargestLogChecked, error);
    if (!log || log->size() < kLogHeaderBytes) {
        return std::nullopt;
    }
    uint32_t magic = BigEndian32(*log, 0);
    bool bigEndian = (magic & 1) != 0;
    uint32_t pageSize = BigEndian32(*log, 8);
    bool pageSizeFits = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    std::array<uint32_t, 2> sum{0, 0};
    Checksum(*log, 0, 24, bigEndian, sum);
    bool headerGood = (magic & ~1u) == kLogMagic && BigEndian32(*log, 4) == kLogVersion && pageSizeFits &&
                      sum[0] == BigEndian32(*log, 24) && sum[1] == BigEndian32(*log, 28);
    if (!headerGood) {
        // Without a header no frame can be read; a log that holds nothing more lost nothing.
        size_t frameBytes = kFrameHeaderBytes + (pageSizeFits ? pageSize : 512);
        if (log->size() >= kLogHeaderBytes + frameBytes) {
            return "the header of " + logPath + " is damaged";
        }
        return std::nullopt;
    }
    size_t frameBytes = kFrameHeaderBytes + pageSize;
    uint32_t salt1 = BigEndian32(*log, 16);
    uint32_t salt2 = BigEndian32(*log, 20);
    auto ofThisRun = [&](size_t at) {
        return BigEndian32(*log, at + 8) == salt1 && BigEndian32(*log, at + 12) == salt2;
    };
    size_t frame = 0;
    for (size_t at = kLogHeaderBytes; at + frameBytes <= log->size(); at += frameBytes, ++frame) {
        if (!ofThisRun(at)) {
            // A frame of an earlier run of the log, or one a power cut never wrote: SQLite stops here too.
            return std::nullopt;
        }
        Checksum(*log, at, 8, bigEndian, sum);
        Checksum(*log, at + kFrameHeaderBytes, pageSize, bigEndian, sum);
        if (sum[0] == BigEndian32(*log, at + 16) && sum[1] == BigEndian32(*log, at + 20)) {
            continue;
        }
        // A writer killed between a frame's header and its page leaves the last frame bad, over whatever an
        // earlier run left there; a bad frame with frames of this run after it was written whole and spoilt.
        for (size_t later = at + frameBytes; later + frameBytes <= log->size(); later += frameBytes) {
            if (ofThisRun(later)) {
                return "frame " + std::to_string(frame + 1) + " of " + logPath + " fails its checksum";
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> CutShortStore(const std::string& path) {
    std::string error;
    int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string header(kDatabaseHeaderBytes, '\0');
    ssize_t got = pread(fd, header.data(), header.size(), 0);
    struct stat info {};
    bool stated = fstat(fd, &info) == 0;
    close(fd);
    if (got != static_cast<ssize_t>(header.size()) || !stated ||
        std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
        // Not a database SQLite would open; it says so itself.
        return std::nullopt;
    }
    uint32_t pageSize =
        (uint32_t{static_cast<unsigned char>(header[16])} << 8) | static_cast<unsigned char>(header[17]);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return std::nullopt;
    }
    auto size = static_cast<uint64_t>(info.st_size);
    // The page count is valid only while the change counter at 24 matches the version at 92.
    uint64_t pages = BigEndian32(header, 28);
    bool countValid = pages > 0 && BigEndian32(header, 24) == BigEndian32(header, 92);
    if (size % pageSize != 0) {
        return "the file is " + std::to_string(size) + " bytes, not whole pages of " +
               std::to_string(pageSize);
    }
    if (countValid && size < pages * pageSize) {
        return "the file is " + std::to_string(size) + " bytes where its header counts " +
               std::to_string(pages * pageSize);
    }
    return std::nullopt;
}

}  // namespace zx
