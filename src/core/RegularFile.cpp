// Opening, reading and replacing user files without following final links or waiting on special files.
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zx {
namespace {

// The phrase is made to follow a path, as in "x.tmp is a directory"; a mode of zero matches no
// test and gets the last text.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "is a named pipe";
    }
    if (S_ISCHR(mode)) {
        return "is a character device";
    }
    if (S_ISBLK(mode)) {
        return "is a block device";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket";
    }
    return "is not a regular file";
}

// write may take fewer bytes than asked, so the loop goes on from done until none are left. On an
// error errno still holds the cause, which ReplaceRegularFile reads. Empty input succeeds without
// a call.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

// Returns a descriptor the caller must close, or -1 with error set to a phrase without the path.
// mode matters only when flags hold O_CREAT.
int OpenRegularFile(const std::string& path, int flags, std::string& error, mode_t mode, bool followLink) {
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
    int fd =
        open(path.c_str(), flags | (followLink ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // Saved first, since the lstat below may overwrite errno.
        int failure = errno;
        // A pipe opened for writing with no reader fails here rather than at fstat.
        struct stat found {};
        if (failure == ELOOP) {
            error = "is a symbolic link";
        } else if (lstat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) {
            error = KindOf(found.st_mode);
        } else {
            error = std::string("cannot be opened: ") + std::strerror(failure);
        }
        return -1;
    }
    struct stat info {};
    // Checked on the descriptor, not the path, so the file tested is the one opened even if the
    // name is changed meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = KindOf(info.st_mode);
        close(fd);
        return -1;
    }
    // Non-blocking mode was needed only for the open; callers get a descriptor with ordinary
    // blocking reads and writes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string& error,
                                           bool followLink) {
    int fd = OpenRegularFile(path, O_RDONLY, error, 0, followLink);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size can change while we read; the limit holds whatever the file does.
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        // Tested before appending, so bytes never outgrows maxBytes. With a limit of 100000, reads
        // of 65536 and 34464 are accepted, and one byte more is refused.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            error = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
            close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return bytes;
}

// The new content is built beside path and renamed over it, so a failed write leaves the old file
// as it was.
bool ReplaceRegularFile(const std::string& path, const std::string& bytes, bool sync, std::string& error) {
    std::string fresh = path + ".tmp";
    // A link or anything else planted under the passing name goes; O_EXCL then refuses a new one.
    unlink(fresh.c_str());
    int fd = OpenRegularFile(fresh, O_WRONLY | O_CREAT | O_EXCL, error);
    if (fd < 0) {
        error = fresh + " " + error;
        return false;
    }
    // The sync comes before the rename, so the final name is not given to content still waiting to
    // reach the disk.
    bool written = WriteAll(fd, bytes) && (!sync || fsync(fd) == 0);
    if (!written) {
        error = std::string("cannot be written: ") + std::strerror(errno);
    }
    // close stands first in the condition so that it runs after a failed write too.
    written = close(fd) == 0 && written;
    if (written && std::rename(fresh.c_str(), path.c_str()) != 0) {
        error = std::string("cannot be renamed: ") + std::strerror(errno);
        written = false;
    }
    if (!written) {
        unlink(fresh.c_str());
    }
    return written;
}

}  // namespace zx
