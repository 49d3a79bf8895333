// The folder of cached promotion videos: one file per package id and size, named only from a checked
// package id, so no sheet text can place a file anywhere else. Bounded per file and in total; files of
// games that left the catalogue, and leftovers of cut-off downloads, are removed.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zx {

class PromoCache {
  public:
    static constexpr const char* kFolderName = "MoreGameImageKV";

    PromoCache() = default;
    PromoCache(std::string folder, uint64_t maxFileBytes, uint64_t maxTotalBytes);

    // Creates the folder when it is missing; false when it cannot be made.
    bool EnsureFolder() const;
    const std::string& Folder() const { return folder_; }
    uint64_t MaxFileBytes() const { return maxFileBytes_; }

    // The file for a package id and "Small" or "Full"; empty when the id is not a valid package id.
    std::string PathFor(const std::string& packageId, const std::string& size) const;
    // The file exists and passes the MP4 check; a file that fails it is deleted.
    bool IsUsable(const std::string& path) const;
    void Remove(const std::string& path) const;
    // Deletes partial downloads, anything not named like a cached video, and the videos of games not in
    // `packageIds`.
    void Evict(const std::set<std::string>& packageIds) const;
    // Whether a file of `bytes` more fits under the total cap.
    bool HasRoomFor(uint64_t bytes) const;
    uint64_t TotalBytes() const;
    // File names in the folder, sorted.
    std::vector<std::string> Files() const;

  private:
    std::string folder_;
    uint64_t maxFileBytes_ = 20ull << 20;
    uint64_t maxTotalBytes_ = 100ull << 20;
};

}  // namespace zx
