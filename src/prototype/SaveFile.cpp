/*
 * Stores the level and coins as two lines of text and refuses anything that does not parse
 * exactly. Read passes the file through Parse and moves a rejected one aside; Write puts what
 * Format makes into a temporary file and renames it over the old one. A change to Format needs the
 * matching change in Parse.
 */
#include "prototype/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "core/Log.h"

namespace zx::SaveFile {
namespace {

// Save files hold two short numbers; anything longer is not one.
constexpr std::streamsize kLongestFile = 64;

std::optional<int32_t> Number(std::string_view line) {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // from_chars stops at the first character that is not part of the number, so `12x` is caught
    // by the end check and not read as 12.
    if (line.empty() || error != std::errc() || end != line.data() + line.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Data> Parse(std::string_view text, int32_t maxLevel) {
    size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view second = text.substr(newline + 1);
    if (second.ends_with('\n')) {
        second.remove_suffix(1);
    }
    std::optional<int32_t> level = Number(text.substr(0, newline));
    std::optional<int32_t> coins = Number(second);
    if (!level || !coins || *level < kFirstLevel || *level > maxLevel || *coins < 0) {
        return std::nullopt;
    }
    return Data{*level, *coins};
}

std::string Format(const Data& data) {
    return std::to_string(data.level) + "\n" + std::to_string(data.coins) + "\n";
}

Loaded Read(const std::string& path, int32_t maxLevel) {
    Loaded loaded;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return loaded;
    }
    // One byte over the limit is enough to tell a file that is too long from one of exactly 64
    // bytes.
    std::string text(kLongestFile + 1, '\0');
    in.read(text.data(), kLongestFile + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    in.close();
    std::optional<Data> data =
        text.size() > static_cast<size_t>(kLongestFile) ? std::nullopt : Parse(text, maxLevel);
    if (data) {
        loaded.data = *data;
        loaded.result = ReadResult::Loaded;
        return loaded;
    }
    loaded.result = ReadResult::Damaged;
    std::error_code error;
    // Moved so that the next Write does not overwrite it; with the error code a failed rename is
    // logged rather than thrown.
    std::filesystem::rename(path, path + ".damaged", error);
    Log::Error(path + " is damaged; it is moved aside" + (error ? " (failed: " + error.message() + ")" : "") +
               " and the prototype starts from level 1");
    return loaded;
}

bool Write(const std::string& path, const Data& data) {
    std::string temporary = path + ".tmp";
    std::string text = Format(data);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write " + temporary);
        return false;
    }
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands left of && so that it runs even after a failed write; the close below does
    // the same, so the descriptor is released either way.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    std::error_code error;
    if (written) {
        // Renamed only once the data is synced and closed, so a failed write leaves the old save
        // in place.
        std::filesystem::rename(temporary, path, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace zx::SaveFile
