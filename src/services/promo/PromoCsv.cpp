#include "services/promo/PromoCsv.h"

#include "core/Log.h"

namespace zx {
namespace {

class CsvReader {
  public:
    CsvReader(std::string_view text, const CsvLimits& limits) : text_(text), limits_(limits) {}

    CsvTable Read() {
        CsvTable table;
        while (at_ < text_.size()) {
            if (table.size() >= limits_.maxRows) {
                Log::Info("promotion sheet: cut at " + std::to_string(limits_.maxRows) + " rows; line " +
                          std::to_string(line_) + " and after are left out");
                break;
            }
            size_t rowLine = line_;
            CsvRow row;
            std::string why;
            if (ReadRow(&row, &why)) {
                table.push_back(std::move(row));
            } else {
                Log::Info("promotion sheet: line " + std::to_string(rowLine) + " skipped: " + why);
            }
        }
        return table;
    }

  private:
    // One row from at_, which ends past its line end. False, with at_ past the line the fault is on, when
    // the quoting is broken.
    bool ReadRow(CsvRow* row, std::string* why) {
        for (;;) {
            std::string cell;
            bool ok = Peek() == '"' ? ReadQuoted(&cell, why) : ReadPlain(&cell);
            if (!ok) {
                return false;
            }
            if (row->size() < limits_.maxCells) {
                row->push_back(std::move(cell));
            }
            if (at_ >= text_.size()) {
                return true;
            }
            char separator = text_[at_++];
            if (separator == '\n') {
                ++line_;
                return true;
            }
        }
    }

    // Up to the next comma or line end, which stays unread; quotes are plain characters here.
    bool ReadPlain(std::string* cell) {
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n') {
            if (text_[at_] != '\r') {
                *cell += text_[at_];
            }
            ++at_;
        }
        return true;
    }

    bool ReadQuoted(std::string* cell, std::string* why) {
        size_t openedAt = at_++;
        size_t openedLine = line_;
        for (;;) {
            if (at_ >= text_.size()) {
                *why = "a quote opened there is never closed";
                at_ = openedAt;
                line_ = openedLine;
                SkipLine();
                return false;
            }
            char c = text_[at_++];
            if (c != '"') {
                line_ += c == '\n';
                *cell += c;
            } else if (Peek() == '"') {
                *cell += '"';
                ++at_;
            } else {
                break;
            }
        }
        while (Peek() == '\r') {
            ++at_;
        }
        if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n') {
            *why = "text follows a closing quote";
            SkipLine();
            return false;
        }
        return true;
    }

    void SkipLine() {
        size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        ++line_;
    }

    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    std::string_view text_;
    const CsvLimits& limits_;
    size_t at_ = 0;
    size_t line_ = 1;
};

}  // namespace

CsvTable ParseCsv(std::string_view text, const CsvLimits& limits) {
    return CsvReader(text, limits).Read();
}

}  // namespace zx
