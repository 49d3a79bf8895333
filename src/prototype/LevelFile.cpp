/*
 * Turns the text of a level into a NodeMatrix or a message naming the first fault. Parse cuts the
 * text into lines, ParseRow fills one matrix row from each, and Check then looks at the finished
 * matrix as a whole, ending with the clearance test of MapLayout. A matrix is handed out only when
 * both stages pass, so code that builds a map from it can rely on the kinds and roads being in
 * range.
 */
#include "prototype/LevelFile.h"

#include <charconv>
#include <vector>

#include "prototype/MapLayout.h"

namespace zx::LevelFile {
namespace {

constexpr char kSplitChar = ',';

std::string_view Trim(std::string_view s) {
    // The carriage return is a blank here, so lines ending in CR LF parse like those ending in LF
    // alone.
    constexpr std::string_view kBlanks = " \t\r\f\v";
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// The line without its braces and the comma that may follow the closing one.
std::string_view Unwrap(std::string_view line) {
    line = Trim(line);
    if (line.starts_with('{')) {
        line.remove_prefix(1);
    }
    // The closing brace can only be found once the commas and blanks after it are gone. "{1,2,},"
    // becomes "1,2,"; the comma left at the end yields an empty piece, which ParseRow skips.
    while (!line.empty() && (line.back() == kSplitChar || Trim(line.substr(line.size() - 1)).empty())) {
        line.remove_suffix(1);
    }
    if (line.ends_with('}')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string Shown(std::string_view piece) {
    constexpr size_t kLongest = 24;
    std::string text(piece.substr(0, kLongest));
    return piece.size() > kLongest ? text + "..." : text;
}

bool ParseRow(std::string_view line, NodeRow& row, std::string& fault) {
    std::string_view rest = Unwrap(line);
    int count = 0;
    while (true) {
        size_t comma = rest.find(kSplitChar);
        std::string_view piece = Trim(rest.substr(0, comma));
        // Empty pieces are not counted as zeros: "1,,2" holds two numbers, and the count after the
        // loop catches a row left short.
        if (!piece.empty()) {
            int32_t value = 0;
            auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // from_chars stops at the first character it can't use, so "12x" gives no error but
            // leaves `end` early; a value such as 3000000000 is reported as out of range.
            if (error != std::errc() || end != piece.data() + piece.size()) {
                fault = "'" + Shown(piece) + "' is not a 32-bit integer";
                return false;
            }
            // Tested before storing, so a sixteenth number is refused instead of being written
            // past the row.
            if (count == kNodeColumns) {
                fault = "more than " + std::to_string(kNodeColumns) + " numbers";
                return false;
            }
            row[count++] = value;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (count != kNodeColumns) {
        fault = std::to_string(count) + " numbers, a node needs " + std::to_string(kNodeColumns);
        return false;
    }
    return true;
}

}  // namespace

std::string PathOf(int level) {
    return "prototype/Level" + std::to_string(level) + ".txt";
}

std::optional<NodeMatrix> Parse(std::string_view text, std::string& fault) {
    NodeMatrix matrix{};
    int line = 0;
    // Stops after 13 lines, so text below them is ignored. A blank line among the 13 still counts
    // as one and fails for having no numbers.
    while (line < kNodeCount) {
        if (text.empty()) {
            fault = std::to_string(line) + " lines, a level needs " + std::to_string(kNodeCount);
            return std::nullopt;
        }
        size_t newline = text.find('\n');
        std::string_view row = text.substr(0, newline);
        // The last line may lack its newline; it then takes all the remaining text.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        std::string rowFault;
        if (!ParseRow(row, matrix[line], rowFault)) {
            fault = "line " + std::to_string(line + 1) + ": " + rowFault;
            return std::nullopt;
        }
        ++line;
    }
    fault = Check(matrix);
    if (!fault.empty()) {
        return std::nullopt;
    }
    return matrix;
}

std::string Check(const NodeMatrix& m) {
    std::vector<int> players;
    for (int r = 0; r < kNodeCount; ++r) {
        std::string node = "node " + std::to_string(r);
        // PrototypeMap::PlaceObject uses this number as an index into objSpawm, so the range is
        // checked even for nodes not in play.
        int32_t kind = m[r][kObjectColumn];
        if (kind < 0 || kind > kLastObjType) {
            return node + ": object kind " + std::to_string(kind) + " is not 0-" +
                   std::to_string(kLastObjType);
        }
        for (int c = 0; c < kRoadColumns; ++c) {
            if (!HasRoad(m, r, c)) {
                continue;
            }
            if (c == r) {
                return node + ": a road to the node itself";
            }
            if (!InPlay(m, r)) {
                return node + " is not in play but has a road to node " + std::to_string(c);
            }
            if (!InPlay(m, c)) {
                return node + ": a road to node " + std::to_string(c) + ", which is not in play";
            }
        }
        // A player on a node that is not in play doesn't count, since the map places no object
        // there.
        if (InPlay(m, r) && ObjectAt(m, r) == ObjType::Player) {
            players.push_back(r);
        }
    }
    if (players.empty()) {
        return "no node in play holds the player";
    }
    if (players.size() > 1) {
        return "the player stands on nodes " + std::to_string(players[0]) + " and " +
               std::to_string(players[1]) + "; a map has one";
    }
    // Beating the big boss is the only win: without one the level can be neither won nor lost.
    bool bigBoss = false;
    for (int r = 0; r < kNodeCount; ++r) {
        bigBoss = bigBoss || (InPlay(m, r) && ObjectAt(m, r) == ObjType::BigBoss);
    }
    if (!bigBoss) {
        return "no node in play holds the big boss";
    }
    return CheckClearance(m);
}

}  // namespace zx::LevelFile
