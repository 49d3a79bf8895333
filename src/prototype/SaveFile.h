// The prototype's two-line save file (level reached, coins): read, checked, written atomically.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx::SaveFile {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kStartCoins = 10;

struct Data {
    int32_t level = kFirstLevel;
    int32_t coins = kStartCoins;
};

// Two lines of decimal integers: a level in 1..maxLevel, then a coin count of 0 or more.
std::optional<Data> Parse(std::string_view text, int32_t maxLevel);
std::string Format(const Data& data);

enum class ReadResult { Loaded, Missing, Damaged };

struct Loaded {
    Data data;
    ReadResult result = ReadResult::Missing;
};

// Reads the file at `path`; a damaged one is moved aside to `path` + ".damaged" and the defaults come back.
Loaded Read(const std::string& path, int32_t maxLevel);
// Writes through a temporary file that is flushed to disk and renamed over `path`, so a crash leaves either
// the old file or the new one. False when the file could not be written.
bool Write(const std::string& path, const Data& data);

}  // namespace zx::SaveFile
