// Feeds arbitrary bytes to the promotion sheet reader as a downloaded sheet: the table stays within its
// bounds, a text without quotes splits exactly at its commas and line ends, and every game read has a
// package id that names a file inside the cache folder and sane times.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
    // Without quotes no row can be malformed: every line is a row, every comma ends a cell.
    if (text.find('"') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
        size_t lines = 0;
        for (size_t at = 0; at < text.size(); ++lines) {
            size_t end = text.find('\n', at);
            std::string_view line = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
            size_t cells = size_t(std::count(line.begin(), line.end(), ',')) + 1;
            if (lines < table.size() && table[lines].size() != std::min(cells, limits.maxCells)) {
                std::abort();
            }
            at = end == std::string_view::npos ? text.size() : end + 1;
        }
        if (table.size() != std::min(lines, limits.maxRows)) {
            std::abort();
        }
    }
    zx::WebResponse response;
    response.ok = true;
    response.body = std::string(text);
    std::string why;
    if (!zx::PromoSheet::LooksLikeCsv(response, &why) && why.empty()) {
        std::abort();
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
