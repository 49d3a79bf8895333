/*
 * Splits the text in one pass, character by character, switching between a quoted and an unquoted
 * state. The endCell step moves the text gathered so far into the row, and endRow closes the last
 * cell before it moves the row into the table. A final row without a line end is closed after the
 * loop.
 */
#include "services/promo/PromoCsv.h"

namespace zx {

CsvTable ParseCsv(std::string_view text, const CsvLimits& limits) {
    CsvTable table;
    CsvRow row;
    std::string cell;
    bool quoted = false;
    bool cellStarted = false;  // the row has a cell in progress (so an empty last cell counts)
    auto endCell = [&] {
        // Cells past the cap are still scanned, so quotes and line ends inside them keep their
        // meaning.
        if (row.size() < limits.maxCells) {
            row.push_back(std::move(cell));
        }
        cell.clear();
    };
    auto endRow = [&] {
        endCell();
        table.push_back(std::move(row));
        row.clear();
        cellStarted = false;
    };
    for (size_t i = 0; i < text.size() && table.size() < limits.maxRows; ++i) {
        char c = text[i];
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // Of two quotes in a row one is kept and the other stepped over: "a""b" reads as
                // a"b.
                cell += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                cellStarted = true;
                break;
            case ',':
                endCell();
                cellStarted = true;
                break;
            case '\n':
                endRow();
                break;
            case '\r':
                break;
            default:
                cell += c;
                cellStarted = true;
                break;
        }
    }
    // Text ending in a line feed adds no row here, while a last line "a," gives two cells, the
    // second empty.
    if ((cellStarted || !row.empty()) && table.size() < limits.maxRows) {
        endRow();
    }
    return table;
}

}  // namespace zx
