#include "services/promo/PromoSheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Log.h"
#include "core/NumberText.h"

namespace zx::PromoSheet {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// `row` counts from zero, so the first row under the header, index 1, is logged as row 2.
void Skip(size_t row, const std::string& why) {
    Log::Info("promotion sheet: row " + std::to_string(row + 1) + " skipped: " + why);
}

}  // namespace

std::string GetPackage(const std::string& link, const std::string& appLink) {
    // An empty search text matches at every position and erases nothing, so the loop below would
    // never end.
    if (appLink.empty()) {
        return link;
    }
    std::string package = link;
    // After a cut the following text moves up to `at`, so the search goes on from there without
    // stepping ahead.
    for (size_t at = package.find(appLink); at != std::string::npos; at = package.find(appLink, at)) {
        package.erase(at, appLink.size());
    }
    return package;
}

bool IsValidPackageId(const std::string& id) {
    constexpr size_t kMaxLength = 200;
    if (id.empty() || id.size() > kMaxLength) {
        return false;
    }
    // Path separators fail the character test, but "." and ".." would pass it, and as file names
    // they mean folders.
    bool onlyDots = true;
    for (unsigned char c : id) {
        if (!std::isalnum(c) && c != '_' && c != '.') {
            return false;
        }
        onlyDots = onlyDots && c == '.';
    }
    return !onlyDots;
}

bool ReadSeconds(const std::string& text, float* seconds) {
    std::optional<double> value = ParseDecimal(Trimmed(text));
    // NaN has to be stopped here, since clamp would return it unchanged. On failure `seconds` is
    // not written; otherwise 0.2 becomes 1 and 1000 becomes 300.
    if (!value || !std::isfinite(*value)) {
        return false;
    }
    *seconds = static_cast<float>(std::clamp(*value, double(kMinChangeSeconds), double(kMaxChangeSeconds)));
    return true;
}

std::string SheetAddress(const std::string& host, const std::string& key, const std::string& gridId) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    bool hasScheme = host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0;
    return (hasScheme ? host : "https://" + host) + "/spreadsheet/ccc?key=" + key +
           "&usp=sharing&output=csv&id=KEY&gid=" + gridId;
}

bool LooksLikeCsv(const WebResponse& response, std::string* why) {
    std::string type = Lower(response.Header("Content-Type").value_or(""));
    size_t first = response.body.find_first_not_of(" \t\r\n");
    bool markup = first != std::string::npos && response.body[first] == '<';
    if (type.find("html") != std::string::npos || markup) {
        *why = "the answer is a web page, not the sheet (" + (type.empty() ? "no type" : type) + ")";
        return false;
    }
    return true;
}

std::vector<PromoGame> ReadCatalogue(const CsvTable& table, const std::string& appLink) {
    std::vector<PromoGame> games;
    for (size_t r = 1; r < table.size(); ++r) {
        const CsvRow& row = table[r];
        if (row.empty() || row[0].empty()) {
            break;
        }
        if (row.size() < kColumns) {
            Skip(r, "it has " + std::to_string(row.size()) + " cells, not " + std::to_string(kColumns));
            continue;
        }
        if (Lower(Trimmed(row[3])) != "true") {
            continue;
        }
        PromoGame game;
        game.GameName = row[0];
        game.GameLink = row[1];
        game.IconLink = row[2];
        game.FullLink = row[4];
        game.IconFullLink = row[5];
        game.VideoSmallLink = row[8];
        game.VideoFullLink = row[9];
        if (!IsValidPackageId(GetPackage(game.GameLink, appLink))) {
            Skip(r, "its package id is not letters, digits, '_' and '.'");
            continue;
        }
        if (!ReadSeconds(row[6], &game.TimeChangeSmall) || !ReadSeconds(row[7], &game.TimeChangeFull)) {
            Skip(r, "a change time is not a number");
            continue;
        }
        if (game.IconLink.find(".png") == std::string::npos) {
            game.IconLink += ".png";
        }
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace zx::PromoSheet
