// Files in folders the player or anyone else can write to: opened without following a final link and used
// only when they are regular files, so a pipe, a device or a planted link can neither hang nor redirect us.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace zx {

// Opens path with open(2) flags, never through a link in its last component (unless followLink) and without
// blocking on a pipe or device; the descriptor only when it is a regular file (then in blocking mode), else
// -1 and why.
int OpenRegularFile(const std::string& path, int flags, std::string& error, mode_t mode = 0644,
                    bool followLink = false);

// The whole file, when it is a regular file of at most maxBytes; else nothing and why. A link in the last
// component is refused unless followLink (for a file the user names, not one found in a folder).
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string& error,
                                           bool followLink = false);

// Writes bytes to a new file beside path and renames it over path, so a reader sees the old file or the
// new one. With sync the new file reaches the disk before it takes the name. A link at path is replaced,
// never followed.
bool ReplaceRegularFile(const std::string& path, const std::string& bytes, bool sync, std::string& error);

}  // namespace zx
