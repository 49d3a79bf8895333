// The promotion sheet's rows turned into a catalogue: the header skipped, reading stopped at the first row
// with an empty name, only enabled rows of ten cells kept, and every value that later names a file or an
// address checked here.
#pragma once

#include <string>
#include <vector>

#include "platform/net/WebClient.h"
#include "services/promo/PromoCsv.h"
#include "services/promo/PromoGame.h"

namespace zx::PromoSheet {

constexpr size_t kColumns = 10;
constexpr float kMinChangeSeconds = 1;
constexpr float kMaxChangeSeconds = 300;

// `link` with every occurrence of `appLink` removed.
std::string GetPackage(const std::string& link, const std::string& appLink);
// Letters, digits, '_' and '.', not only dots, at most 200 characters.
bool IsValidPackageId(const std::string& id);
// A decimal number of seconds clamped to the sane range; false when the text is not a number.
bool ReadSeconds(const std::string& text, float* seconds);
// The sheet's spreadsheet export address; `host` may carry its own http:// (loopback test servers only).
std::string SheetAddress(const std::string& host, const std::string& key, const std::string& gridId);

// False, with the reason, for an answer that is a web page (a sign-in or quota page sent with 200) rather
// than the sheet's text.
bool LooksLikeCsv(const WebResponse& response, std::string* why);

// The games of `table` in sheet order; rows that cannot be used are logged and skipped.
std::vector<PromoGame> ReadCatalogue(const CsvTable& table, const std::string& appLink);

}  // namespace zx::PromoSheet
