// CSV text as RFC 4180 reads it: cells split at commas, rows at line ends; a cell that starts with a quote
// may hold commas, line breaks and doubled quotes, and a quote inside an unquoted cell is a plain character.
// Carriage returns outside quotes are dropped. A row that breaks the quoting (a quote never closed, text
// after a closing quote) is logged and left out alone, reading going on at the next line. Bounded in rows
// and cells so a hostile sheet cannot make the table grow without limit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zx {

using CsvRow = std::vector<std::string>;
using CsvTable = std::vector<CsvRow>;

struct CsvLimits {
    size_t maxRows = 1000;
    size_t maxCells = 64;  // cells a row keeps; the rest of a longer row is dropped
};

CsvTable ParseCsv(std::string_view text, const CsvLimits& limits = {});

}  // namespace zx
