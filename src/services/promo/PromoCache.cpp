/*
 * Keeps promotion videos as files in one folder, named by package id and size, and holds them to a
 * per-file and a total limit. No index is kept: every question is answered from the disk, so files
 * from earlier runs are found again. Filesystem errors are taken as error codes and do not throw.
 */
#include "services/promo/PromoCache.h"

#include <algorithm>
#include <filesystem>

#include "core/Log.h"
#include "platform/media/Mp4Check.h"
#include "services/promo/PromoSheet.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// The package id of a cached video's file name, or empty when the name is not one.
std::string PackageOf(const std::string& name) {
    // Reverses PathFor: com.a.bSmall.mp4 gives com.a.b. A bare Small.mp4 has no package in front
    // and gives an empty string.
    for (const char* suffix : {"Small.mp4", "Full.mp4"}) {
        std::string tail = suffix;
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
            std::string package = name.substr(0, name.size() - tail.size());
            return PromoSheet::IsValidPackageId(package) ? package : std::string();
        }
    }
    return {};
}

}  // namespace

PromoCache::PromoCache(std::string folder, uint64_t maxFileBytes, uint64_t maxTotalBytes)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes), maxTotalBytes_(maxTotalBytes) {}

bool PromoCache::EnsureFolder() const {
    std::error_code error;
    fs::create_directories(folder_, error);
    // Asks for the folder itself, since create_directories also returns false when it already
    // exists.
    return fs::is_directory(folder_, error);
}

std::string PromoCache::PathFor(const std::string& packageId, const std::string& size) const {
    // The id becomes part of a file path, so anything but a valid id and one of the two sizes
    // gives an empty path, which IsUsable refuses.
    if (!PromoSheet::IsValidPackageId(packageId) || (size != "Small" && size != "Full")) {
        return {};
    }
    return folder_ + "/" + packageId + size + ".mp4";
}

bool PromoCache::IsUsable(const std::string& path) const {
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error)) {
        return false;
    }
    std::string why;
    // A file that fails the check is deleted, so it takes up no room and can be downloaded afresh.
    if (!Mp4Check::CheckFile(path, maxFileBytes_, &why)) {
        Log::Info("promotion video " + path + " deleted: " + why);
        Remove(path);
        return false;
    }
    return true;
}

void PromoCache::Remove(const std::string& path) const {
    std::error_code error;
    fs::remove(path, error);
}

void PromoCache::Evict(const std::set<std::string>& packageIds) const {
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::string package = PackageOf(name);
        // Whatever does not match a wanted package is deleted, subfolders included, so nothing
        // else may be stored in this folder.
        bool keep = it->is_regular_file(error) && !package.empty() && packageIds.count(package) > 0;
        if (!keep) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

uint64_t PromoCache::TotalBytes() const {
    uint64_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        uint64_t size = it->is_regular_file(sizeError) ? it->file_size(sizeError) : 0;
        // A file whose size cannot be read counts as 0 instead of spoiling the sum.
        total += sizeError ? 0 : size;
    }
    return total;
}

bool PromoCache::HasRoomFor(uint64_t bytes) const {
    // An exact fit is allowed: 80 stored plus 20 asked passes a limit of 100.
    return TotalBytes() + bytes <= maxTotalBytes_;
}

std::vector<std::string> PromoCache::Files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting gives a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zx
