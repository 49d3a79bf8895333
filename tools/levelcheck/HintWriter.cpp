/*
 * Reads a level file, copies the positions of the route's points into its hints list and writes
 * the document back in a fixed layout. WriteHints does the reading, checking and writing, while
 * Format and Compact build the text by hand to mix one-line and multi-line parts. The ordered JSON
 * type keeps the keys in file order, so they are not sorted on the way out.
 */
#include "HintWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zx::levelcheck {
namespace {

using Json = nlohmann::ordered_json;

// One line with a space after each comma and colon, as the level files are written by hand.
std::string Compact(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            text += (first ? "" : ", ") + Json(key).dump() + ": " + Compact(item);
            first = false;
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            text += (i ? ", " : "") + Compact(value[i]);
        }
        return text + "]";
    }
    return value.dump();
}

// The shipped layout: one key a line, one point a line.
std::string Format(const Json& document) {
    std::string text = "{\n";
    size_t index = 0;
    for (const auto& [key, value] : document.items()) {
        text += "  " + Json(key).dump() + ": ";
        // Only a non-empty points list at the top level is spread over lines; an empty one goes
        // through Compact and stays [].
        if (key == "points" && value.is_array() && !value.empty()) {
            text += "[\n";
            for (size_t i = 0; i < value.size(); ++i) {
                text += "    " + Compact(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            }
            text += "  ]";
        } else {
            text += Compact(value);
        }
        // After the increment, index is the number of keys written so far, so the last one gets no
        // comma.
        text += ++index < document.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

}  // namespace

bool WriteHints(const std::string& file, const std::vector<int>& route, bool& changed, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream original;
    original << in.rdbuf();
    // With exceptions off, bad text gives a discarded value, which is no object, so it ends in the
    // same error as a missing file.
    Json document = Json::parse(original.str(), nullptr, false);
    // contains has to come before the [] lookup, which would insert a null "points" into this
    // non-const document.
    if (!in || !document.is_object() || !document.contains("points") || !document["points"].is_array()) {
        error = "cannot read " + file;
        return false;
    }
    Json hints = Json::array();
    for (int index : route) {
        const Json& points = document["points"];
        // The range is checked first because the const [] has no bounds check of its own.
        if (index < 0 || size_t(index) >= points.size() || !points[size_t(index)].contains("pos")) {
            error = file + ": route point " + std::to_string(index) + " has no position";
            return false;
        }
        hints.push_back(points[size_t(index)]["pos"]);
    }
    // Must be worked out before the next line replaces the old hints.
    changed = !document.contains("hints") || document["hints"] != hints;
    document["hints"] = std::move(hints);
    std::string text = Format(document);
    // Compares the whole text, not just the hints: a file with the right hints in another layout
    // is still rewritten, with `changed` left false. An identical file is not opened for writing.
    if (text == original.str()) {
        return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace zx::levelcheck
