// Checks of the store's files made before SQLite opens them: SQLite reads a damaged log as far as its first
// bad frame and drops the rest without a word, and on a file cut short it can drop an intact log.
#pragma once

#include <optional>
#include <string>

namespace zx {

// Why the write-ahead log at logPath has been damaged: a whole frame of its current run fails its checksum,
// or a bad header stands before whole frames. A frame cut short at the end (a killed write) and frames of an
// earlier run, under other salts, are no damage. Nothing for a missing or empty log.
std::optional<std::string> DamagedLog(const std::string& logPath);

// Why the database file at path is shorter than its own header says, or not whole pages.
std::optional<std::string> CutShortStore(const std::string& path);

}  // namespace zx
