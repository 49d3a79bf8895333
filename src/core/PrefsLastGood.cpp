// The last-good copy: a plain copy of the checkpointed store file, renamed into place whole.
#include "core/PrefsLastGood.h"

#include <sys/stat.h>

#include <ctime>

#include "core/RegularFile.h"

namespace zx {
namespace {

// Far more than the store ever holds; a larger file is not one of ours.
constexpr size_t kLargestStore = 64u << 20;

std::string UtcTime(time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

std::string LastGoodPath(const std::string& store) {
    return store + ".last-good";
}

bool SaveLastGoodCopy(const std::string& store, std::string& error) {
    std::optional<std::string> bytes = ReadRegularFile(store, kLargestStore, error);
    if (!bytes) {
        error = store + " " + error;
        return false;
    }
    return ReplaceRegularFile(LastGoodPath(store), *bytes, true, error);
}

std::optional<std::string> RestoreLastGoodCopy(const std::string& store) {
    std::string error;
    std::string copy = LastGoodPath(store);
    std::optional<std::string> bytes = ReadRegularFile(copy, kLargestStore, error);
    struct stat info {};
    if (!bytes || lstat(copy.c_str(), &info) != 0 || !ReplaceRegularFile(store, *bytes, true, error)) {
        return std::nullopt;
    }
    return UtcTime(info.st_mtime);
}

}  // namespace zx
