/*
 * Turns the level and coins into a small text file and back. Read passes the file's text through
 * Parse, which accepts it whole or not at all, and falls back to the defaults in Data when the
 * file is missing or refused. Write stores what Format makes, in the form Parse accepts.
 */
#include "prototype/SaveFile.h"

#include <charconv>
#include <filesystem>

#include "core/Log.h"
#include "core/RegularFile.h"

namespace zx::SaveFile {
namespace {

// Save files hold two short numbers; anything longer is not one.
constexpr size_t kLongestFile = 64;

std::optional<int32_t> Number(std::string_view line) {
    // Lets a file with Windows line ends through.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The whole line must be one number: "12x", an empty line or a value beyond int32_t is
    // refused.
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
    // One final newline is optional: "3\n25\n" and "3\n25" both give level 3 and 25 coins. A third
    // line stays inside `second`, and Number refuses it.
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
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone does not pass for a
    // missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return loaded;
    }
    // A pipe, a device or a link in its place is no save file: read, it could hang or lead anywhere.
    std::string problem = "it is damaged";
    std::optional<std::string> text = ReadRegularFile(path, kLongestFile, problem);
    std::optional<Data> data = text ? Parse(*text, maxLevel) : std::nullopt;
    if (data) {
        loaded.data = *data;
        loaded.result = ReadResult::Loaded;
        return loaded;
    }
    loaded.result = ReadResult::Damaged;
    // `error` now tells only how the move went; loaded.data still holds the defaults.
    std::filesystem::rename(path, path + ".damaged", error);
    Log::Error(path + " is damaged (" + (text ? std::string("not two numbers") : "it " + problem) +
               "); it is moved aside" + (error ? " (failed: " + error.message() + ")" : "") +
               " and the prototype starts from level 1");
    return loaded;
}

bool Write(const std::string& path, const Data& data) {
    std::string problem;
    if (!ReplaceRegularFile(path, Format(data), true, problem)) {
        Log::Error("cannot write " + path + " (" + problem + ")");
        return false;
    }
    return true;
}

}  // namespace zx::SaveFile
