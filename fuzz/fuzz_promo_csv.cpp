// Feeds arbitrary bytes to the promotion sheet reader as a downloaded sheet: the table stays within its
// bounds, and every game read has a package id that names a file inside the cache folder and sane times.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/promo/PromoCache.h"
#include "services/promo/PromoCsv.h"
#include "services/promo/PromoSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zx::CsvLimits limits{200, 16};
    zx::CsvTable table = zx::ParseCsv(text, limits);
    if (table.size() > limits.maxRows) {
        std::abort();
    }
    for (const auto& row : table) {
        if (row.size() > limits.maxCells) {
            std::abort();
        }
    }
    const std::string appLink = "https://play.google.com/store/apps/details?id=";
    zx::PromoCache cache("/cache", 1 << 20, 1 << 24);
    for (const auto& game : zx::PromoSheet::ReadCatalogue(table, appLink)) {
        std::string package = zx::PromoSheet::GetPackage(game.GameLink, appLink);
        std::string path = cache.PathFor(package, "Small");
        // One file right inside the folder; a name may begin with dots, but never be a step out of it.
        const std::string_view folder = "/cache/";
        if (path.compare(0, folder.size(), folder) != 0) {
            std::abort();
        }
        std::string_view name = std::string_view(path).substr(folder.size());
        if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
            std::abort();
        }
        if (game.TimeChangeSmall < zx::PromoSheet::kMinChangeSeconds ||
            game.TimeChangeSmall > zx::PromoSheet::kMaxChangeSeconds ||
            game.TimeChangeFull < zx::PromoSheet::kMinChangeSeconds ||
            game.TimeChangeFull > zx::PromoSheet::kMaxChangeSeconds) {
            std::abort();
        }
        if (game.IconLink.find(".png") == std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
