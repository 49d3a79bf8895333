/*
 * Rewrites a zone level file through two views of the same text. The typed level serves to
 * validate the request and supply the zone to copy, while edits go into the parsed JSON document,
 * so keys this code doesn't touch are written back too. Each failure before the write returns with
 * the file unchanged.
 */
#include "ZoneGridFile.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "core/json/JsonReader.h"
#include "game/chase/ZoneGrid.h"
#include "game/chase/ZoneLevelFile.h"

namespace zx::zonegrid {

bool LayOut(const std::string& file, const GridRequest& request, std::string& error) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    json::ParseResult parsed = json::Parse(text.str());
    if (!parsed.Ok()) {
        error = file + ": " + parsed.error;
        return false;
    }
    nlohmann::json& document = parsed.value;
    std::optional<ZoneLevelData> level = ZoneLevelFile::Parse(document, file);
    if (!level) {
        error = file + ": not a zone level this game loads";
        return false;
    }
    // The negative and per-side tests come first, so the casts in the product only see small
    // non-negative numbers. A negative zone passes and leaves the tool's default zone in place.
    if (request.rows < 0 || request.cols < 0 || request.rows > ZoneLevelFile::kMaxGridSide ||
        request.cols > ZoneLevelFile::kMaxGridSide ||
        size_t(request.rows) * size_t(request.cols) > ZoneLevelFile::kMaxZones ||
        request.zone >= int(level->zones.size()) || (request.mode != 2 && request.mode != 3)) {
        error = "the grid, the mode or the zone to copy is out of range";
        return false;
    }
    std::unique_ptr<ZoneGrid> tool =
        request.mode == 2 ? std::make_unique<ZoneGrid>() : std::make_unique<TightZoneGrid>();
    tool->rows = request.rows;
    tool->cols = request.cols;
    if (request.zone >= 0) {
        tool->zone = level->zones[size_t(request.zone)];
    }
    std::vector<ZoneData> copies = tool->Build();
    nlohmann::json& zones = document["zones"];
    for (size_t i = 0; i < copies.size(); ++i) {
        nlohmann::json position = {copies[i].pos.x, copies[i].pos.y};
        // Existing zones change only their position. The size is read again on each pass, so
        // appends stay in step: with four zones and six copies, 0 to 3 are moved, 4 and 5
        // appended.
        if (i < zones.size()) {
            zones[i]["pos"] = position;
        } else {
            zones.push_back(
                {{"kind", TypePointName(copies[i].kind)}, {"army", copies[i].army}, {"pos", position}});
        }
    }
    // Opening truncates the file, so this must follow all checks and edits.
    std::ofstream out(file);
    out << document.dump(2) << "\n";
    if (!out) {
        error = file + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace zx::zonegrid
