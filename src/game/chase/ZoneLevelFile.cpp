/*
 * Turns a zone level's JSON into checked ZoneLevelData and wraps that in a level template. Parse
 * reads the sections in a fixed order because later checks lean on earlier results: positions are
 * tested against the grid, hint indices against the pillars, the tutorial flag against the hint.
 * The readers fall back to defaults where a value cannot be read, so the data may be half filled
 * for a while, but Parse hands it out only when the root reader reports no fault.
 */
#include "game/chase/ZoneLevelFile.h"

#include <memory>

#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "game/chase/ZoneLevelScene.h"

namespace zx {
namespace {

using json::JsonReader;

// Farther out than this is a typing error, not a map.
constexpr double kMaxCoordinate = 100;

struct GridBounds {
    Vector2 origin;
    int cols;
    int rows;
    float cell;
    // The left and bottom edges belong to the grid, the right and top ones do not: from origin 0
    // with 10 columns of 0.5, x = 0 is inside and x = 5 is outside.
    bool Contains(Vector2 p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + float(cols) * cell &&
               p.y < origin.y + float(rows) * cell;
    }
};

// Takes exactly two numbers, x then y; if either cannot be used, the whole point is nullopt.
std::optional<Vector2> ReadPoint(const JsonReader& value) {
    auto parts = value.Elements(2, 2);
    if (!parts) {
        return std::nullopt;
    }
    auto x = (*parts)[0].AsNumber(-kMaxCoordinate, kMaxCoordinate);
    auto y = (*parts)[1].AsNumber(-kMaxCoordinate, kMaxCoordinate);
    if (!x || !y) {
        return std::nullopt;
    }
    return Vector2(float(*x), float(*y));
}

std::optional<Vector2> ReadPoint(const JsonReader& object, std::string_view key) {
    auto field = object.Field(key);
    return field ? ReadPoint(*field) : std::nullopt;
}

// Gives nullopt for a kind that cannot be read as well as for an unknown name, so the callers
// supply a default of their own.
std::optional<TypePoint> ReadKind(const JsonReader& object) {
    auto name = object.String("kind");
    if (!name) {
        return std::nullopt;
    }
    std::optional<TypePoint> kind = TypePointFromName(*name);
    if (!kind) {
        object.Fail("unknown kind '" + *name + "'");
    }
    return kind;
}

// Also reads the agent's speed and repath time. A side that cannot be read becomes 0, which would
// make a grid that contains nothing, so Parse goes on to the position checks only after this has
// passed.
void ReadGrid(const JsonReader& root, ZoneLevelData& data) {
    auto grid = root.Field("grid");
    if (!grid || !grid->ObjectWith({"origin", "cols", "rows", "cell"})) {
        return;
    }
    data.gridOrigin = ReadPoint(*grid, "origin").value_or(Vector2());
    data.cols = grid->Int("cols", 1, ZoneLevelFile::kMaxGridSide).value_or(0);
    data.rows = grid->Int("rows", 1, ZoneLevelFile::kMaxGridSide).value_or(0);
    data.cell = float(grid->Number("cell", 0.1, 2).value_or(1));
    if (auto agent = root.Field("agent"); agent && agent->ObjectWith({"speed", "repath"})) {
        data.speed = float(agent->Number("speed", 0.1, 10).value_or(1));
        data.repath = agent->NumberOr("repath", 0.5, 0.05, 5);
    }
}

void ReadZones(const JsonReader& root, ZoneLevelData& data, const GridBounds& bounds) {
    auto zones = root.Array("zones", 1, ZoneLevelFile::kMaxZones);
    // The loop ends at the first fault, and does not run at all when the array could not be read.
    for (size_t i = 0; zones && i < zones->size() && root.Ok(); ++i) {
        const JsonReader& entry = (*zones)[i];
        if (!entry.ObjectWith({"kind", "army", "pos"})) {
            return;
        }
        ZoneData zone;
        zone.kind = ReadKind(entry).value_or(TypePoint::None);
        zone.army = entry.IntOr("army", 0);
        zone.pos = ReadPoint(entry, "pos").value_or(Vector2());
        // No chaser can reach a hero off the grid: the level could never end.
        if (entry.Ok() && zone.kind == TypePoint::User && !bounds.Contains(zone.pos)) {
            entry.Fail("the hero stands outside the grid");
            return;
        }
        data.heroZones += zone.kind == TypePoint::User ? 1 : 0;
        data.zones.push_back(zone);
    }
    // Checked only after a clean read, because a loop cut short by a fault may not have reached
    // the hero's zone yet.
    if (root.Ok() && data.heroZones == 0) {
        root.Fail("zones: needs a User zone for the hero");
    }
}

void ReadChasers(const JsonReader& root, ZoneLevelData& data, const GridBounds& bounds) {
    auto chasers = root.Array("chasers", 1, ZoneLevelFile::kMaxChasers);
    for (size_t i = 0; chasers && i < chasers->size() && root.Ok(); ++i) {
        const JsonReader& entry = (*chasers)[i];
        if (!entry.ObjectWith({"kind", "army", "pos"})) {
            return;
        }
        ChaserData chaser;
        chaser.kind = ReadKind(entry).value_or(TypePoint::MEnemy);
        chaser.army = entry.Int("army").value_or(0);
        chaser.pos = ReadPoint(entry, "pos").value_or(Vector2());
        if (entry.Ok() && !bounds.Contains(chaser.pos)) {
            entry.Fail("stands outside the grid");
            return;
        }
        data.chasers.push_back(chaser);
    }
}

// Reads the rope heads, the pillars and the hint. The pillars must come before the hint, whose
// indices are limited by how many pillars were read.
void ReadRope(const JsonReader& root, ZoneLevelData& data, const GridBounds& bounds) {
    auto rope = root.Field("rope");
    if (rope && rope->ObjectWith({"head1", "head2"})) {
        data.head1 = ReadPoint(*rope, "head1").value_or(Vector2());
        data.head2 = ReadPoint(*rope, "head2").value_or(Vector2());
    }
    auto pillars = root.Array("pillars", 1, ZoneLevelFile::kMaxPillars);
    for (size_t i = 0; pillars && i < pillars->size() && root.Ok(); ++i) {
        const JsonReader& entry = (*pillars)[i];
        if (!entry.ObjectWith({"pos", "snap"})) {
            return;
        }
        // Only leaving the key out is refused here; an explicit [0, 0] puts the snap point on the
        // pillar itself.
        if (!entry.Has("snap")) {
            entry.Fail("has no snap point");
            return;
        }
        PillarData pillar;
        pillar.pos = ReadPoint(entry, "pos").value_or(Vector2());
        pillar.snap = ReadPoint(entry, "snap").value_or(Vector2());
        // The snap point is relative, so the sum is what gets tested: a pillar at (1, 2) with snap
        // (0, 0.5) is checked at (1, 2.5). The pillar's own position is not held to the grid.
        if (entry.Ok() && !bounds.Contains(pillar.pos + pillar.snap)) {
            entry.Fail("snap point stands outside the grid");
            return;
        }
        // A grid may be wider than the view, so this is a separate test: a snap point at x = 3 can
        // be on the grid yet lies beyond the half width of 2.8125.
        if (entry.Ok() && !ZoneLevelFile::OnScreen(pillar.pos + pillar.snap)) {
            entry.Fail("snap point lies off the screen, where no finger reaches it");
            return;
        }
        data.pillars.push_back(pillar);
    }
    if (!root.Has("hint") || !root.Ok()) {
        return;
    }
    if (auto hint = root.Array("hint", 2, 2)) {
        for (const JsonReader& index : *hint) {
            // Indices count from 0, for head 1 and then head 2; with 3 pillars they run from 0 to
            // 2.
            data.hint.push_back(index.AsInt(0, int64_t(data.pillars.size()) - 1).value_or(0));
        }
    }
}

// Reads what a level may leave out: stones, walls, background and tutorial. It must follow
// ReadRope, because the tutorial check looks at the hint.
void ReadPieces(const JsonReader& root, ZoneLevelData& data) {
    if (root.Has("stones")) {
        auto stones = root.Array("stones", 0, ZoneLevelFile::kMaxPieces);
        for (size_t i = 0; stones && i < stones->size() && root.Ok(); ++i) {
            data.stones.push_back(ReadPoint((*stones)[i]).value_or(Vector2()));
        }
    }
    if (root.Has("walls")) {
        auto walls = root.Array("walls", 0, ZoneLevelFile::kMaxPieces);
        for (size_t i = 0; walls && i < walls->size() && root.Ok(); ++i) {
            auto corners = (*walls)[i].Elements(2, 2);
            if (!corners) {
                return;
            }
            WallData wall{ReadPoint((*corners)[0]).value_or(Vector2()),
                          ReadPoint((*corners)[1]).value_or(Vector2())};
            // Equal sides are refused too: [[0, 0], [0, 3]] has no width.
            if (root.Ok() && (wall.min.x >= wall.max.x || wall.min.y >= wall.max.y)) {
                (*walls)[i].Fail("must be [[left, bottom], [right, top]]");
                return;
            }
            data.walls.push_back(wall);
        }
    }
    // Without this key the default name already in ZoneLevelData stays.
    data.background = root.StringOr("background", data.background);
    data.tutorial = root.BoolOr("tutorial", false);
    if (root.Ok() && data.tutorial && data.hint.size() != 2) {
        root.Fail("tutorial: shows the hint's first move, so it needs a \"hint\"");
    }
}

}  // namespace

std::optional<ZoneLevelData> ZoneLevelFile::Parse(const nlohmann::json& document, const std::string& file) {
    JsonReader root(document);
    ZoneLevelData data;
    // The \"about\" key is accepted, but no reader here uses it.
    if (root.ObjectWith({"mode", "grid", "agent", "zones", "chasers", "rope", "pillars", "stones", "walls",
                         "hint", "tutorial", "background", "about"})) {
        if (root.String("mode").value_or("") != "zone") {
            root.Fail("mode: must be \"zone\"");
        }
        ReadGrid(root, data);
        // Copies the grid's numbers, so it has to be made after ReadGrid has filled them in.
        GridBounds bounds{data.gridOrigin, data.cols, data.rows, data.cell};
        if (root.Ok()) {
            ReadZones(root, data, bounds);
        }
        if (root.Ok()) {
            ReadChasers(root, data, bounds);
        }
        if (root.Ok()) {
            ReadRope(root, data, bounds);
        }
        if (root.Ok()) {
            ReadPieces(root, data);
        }
    }
    if (!root.Ok()) {
        Log::Error(file + ": " + root.Fault() + "; the level is not loaded");
        return std::nullopt;
    }
    return data;
}

PrefabRef ZoneLevelFile::MakePrefab(const std::string& name, ZoneLevelData data) {
    // Copies of the build function share this one read-only block, so it lives as long as any of
    // them and no build can change it for the next.
    auto shared = std::make_shared<const ZoneLevelData>(std::move(data));
    // The zx:: is needed: inside the class the plain name finds this member, not the engine's
    // function.
    return zx::MakePrefab(name, [shared](GameObject& root) { BuildZoneLevel(root, *shared); });
}

PrefabRef ZoneLevelFile::Load(const std::string& path, const nlohmann::json& document) {
    // \"Map/Level3\" gives \"Level3\". Without a slash rfind returns npos, adding 1 wraps to 0,
    // and the whole path is the name.
    std::string stem = path.substr(path.rfind('/') + 1);
    std::optional<ZoneLevelData> data = Parse(document, "data/" + path + ".json");
    return data ? MakePrefab(stem, std::move(*data)) : nullptr;
}

}  // namespace zx
