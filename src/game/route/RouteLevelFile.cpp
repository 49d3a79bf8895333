#include "game/route/RouteLevelFile.h"

#include "game/common/BackdropWings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/route/LevelController.h"
#include "game/route/LineRoad.h"
#include "game/route/RoutePoint.h"

namespace zx {
namespace {

// Points farther out than this are a typing error, not a map.
constexpr double kMaxCoordinate = 1000;
// Caps that bound the work of a load: every listed connection becomes a road object, every hint a marker.
// Shipped levels stay far below them (at most 5 roads at a point, 50 in all, 13 hints).
constexpr size_t kMaxPoints = 1000;
constexpr size_t kMaxRoadsPerPoint = 16;
// Counts entries in the connect lists, so a road listed at both ends counts twice: 4000 entries
// are 2000 two-way roads. The other caps alone would let 1000 points list 16000.
constexpr size_t kMaxRoads = 4000;
constexpr size_t kMaxHints = 256;
constexpr size_t kMaxTutorialSteps = 64;
// A point takes taps over its unit from the feet to the top of its number box, with a margin; the bosses
// stand taller. Where two areas overlap the tap goes to the nearer one.
constexpr Vector2 kTouchArea{1.2f, 1.7f};
// Taken as the centre of the area, 0.5 with a height of 1.7 spans -0.35 to 1.35 above the point;
// the boss pair spans -0.35 to 1.75, so both areas start at the same depth below the feet.
constexpr Vector2 kTouchAreaOffset{0, 0.5f};
constexpr Vector2 kBossTouchArea{1.4f, 2.1f};
constexpr Vector2 kBossTouchAreaOffset{0, 0.7f};

using Reader = ::zx::json::JsonReader;

// [x, y]
std::optional<Vector2> ReadPosition(const Reader& at) {
    // Exactly two numbers, each within the limit in either direction, before they are narrowed to
    // float.
    std::optional<std::vector<double>> xy = at.AsNumbers(2, 2, -kMaxCoordinate, kMaxCoordinate);
    return xy ? std::optional<Vector2>(Vector2(float((*xy)[0]), float((*xy)[1]))) : std::nullopt;
}

// Callers replace an empty result with the origin and go on; whether the level is accepted is
// decided by Ok(), not by the value returned here.
std::optional<Vector2> ReadPosition(const Reader& object, std::string_view key) {
    std::optional<Reader> field = object.Field(key);
    return field ? ReadPosition(*field) : std::nullopt;
}

// Fills one slot of the point list. It can stop half way and leave the slot incomplete, which is
// harmless because a fault makes Parse discard the whole level. The count is that of the full
// list, so a point may connect to one that is parsed later.
void ParsePoint(const Reader& entry, size_t index, size_t count, RoutePointData& point) {
    if (!entry.ObjectWith({"kind", "army", "pos", "connect"})) {
        return;
    }
    std::optional<std::string> kind = entry.String("kind");
    if (!kind) {
        return;
    }
    std::optional<TypePoint> type = TypePointFromName(*kind);
    // Bomb and ItemX3 belong to zones; on a route they are points with no unit, as the set-up has them.
    if (!type) {
        entry.Fail("unknown kind '" + *kind + "'");
        return;
    }
    point.kind = *type;
    point.army = entry.IntOr("army", 0);
    point.pos = ReadPosition(entry, "pos").value_or(Vector2());
    // A point without a connect list is accepted and simply has no roads of its own.
    if (!entry.Ok() || !entry.Has("connect")) {
        return;
    }
    std::optional<std::vector<Reader>> connect = entry.Array("connect", 0, kMaxRoadsPerPoint);
    for (size_t i = 0; connect && i < connect->size() && entry.Ok(); ++i) {
        const Reader& target = (*connect)[i];
        // With 5 points the accepted indices are 0 to 4. CheckGraph and BuildLevel index the point
        // list with these values without testing them again.
        std::optional<int> other = target.AsInt(0, int64_t(count) - 1);
        if (!other) {
            return;
        }
        if (size_t(*other) == index) {
            target.Fail("connects to itself");
            return;
        }
        // Each entry becomes a road, so a repeated one would lay a second road over the first. A
        // linear search is enough for at most 16 entries.
        if (std::find(point.connect.begin(), point.connect.end(), *other) != point.connect.end()) {
            target.Fail("lists point " + std::to_string(*other) + " twice");
            return;
        }
        point.connect.push_back(*other);
    }
}

// Arrows come from the hero's point and taps from the tapped one, so every road must be listed at both ends.
void CheckGraph(const Reader& document, const std::vector<Reader>& entries, const RouteLevelData& data) {
    // Runs only after every point has parsed, because it follows indices into any part of the
    // list. The total is tested first, which bounds the searches below.
    size_t roads = 0;
    for (const RoutePointData& point : data.points) {
        roads += point.connect.size();
    }
    if (roads > kMaxRoads) {
        document.Fail("has " + std::to_string(roads) + " roads, more than " + std::to_string(kMaxRoads));
        return;
    }
    int users = 0;
    for (size_t i = 0; i < data.points.size(); ++i) {
        if (data.points[i].kind == TypePoint::User) {
            ++users;
        }
        for (int other : data.points[i].connect) {
            const auto& back = data.points[size_t(other)].connect;
            // If point 0 lists 2 but point 2 lists only 1, the search fails and the fault is put
            // on entry 0, the end that made the claim. Entries and parsed points share the same
            // indices.
            if (std::find(back.begin(), back.end(), int(i)) == back.end()) {
                entries[i].Fail("connects to point " + std::to_string(other) +
                                ", which does not list it back");
                return;
            }
        }
    }
    // The hero needs one starting place, so a map with no User point is refused just as one with
    // two is.
    if (users != 1) {
        document.Fail("needs exactly one User point, has " + std::to_string(users));
    }
}

// All three sections are optional and are read in turn; a fault in one keeps the later ones from
// being read.
void ParseExtras(const Reader& document, RouteLevelData& data) {
    if (document.Has("hints")) {
        std::optional<std::vector<Reader>> hints = document.Array("hints", 0, kMaxHints);
        for (size_t i = 0; hints && i < hints->size() && document.Ok(); ++i) {
            data.hints.push_back(ReadPosition((*hints)[i]).value_or(Vector2()));
        }
    }
    if (document.Ok() && document.Has("tutorial")) {
        std::optional<std::vector<Reader>> steps = document.Array("tutorial", 0, kMaxTutorialSteps);
        for (size_t i = 0; steps && i < steps->size() && document.Ok(); ++i) {
            const Reader& step = (*steps)[i];
            if (!step.ObjectWith({"pos", "text"})) {
                return;
            }
            RouteTutorialStep parsed;
            parsed.pos = ReadPosition(step, "pos").value_or(Vector2());
            // The text may be left out; BuildTutorialStep then shows the hand alone.
            parsed.text = step.StringOr("text", "");
            data.tutorial.push_back(std::move(parsed));
        }
    }
    if (document.Ok()) {
        // Passing the current value as the fallback keeps the default of RouteLevelData when the
        // map names no background.
        data.background = document.StringOr("background", data.background);
    }
}

// The orders used in this file run from back to front: background -10, roads -5 to -3, passed
// marker -1, arrows 5, flags 6, hints 12 and 13, tutorial hand 15 and its text 16. A new sprite
// has to be fitted into that sequence.
SpriteRenderer* AddSprite(GameObject* object, const std::string& sprite, Vector2 size, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

TextMesh* AddLabel(GameObject* object, const std::string& text, float size, int order) {
    auto* label = object->AddComponent<TextMesh>();
    label->text = text;
    label->characterSize = size;
    label->sortingOrder = order;
    return label;
}

// Puts the line on a child object of its own, so that one road can carry several lines. Only the
// style is set here, not the course of the line.
LineRenderer* AddLine(GameObject* parent, const char* name, float width, Color color, int order) {
    auto* line = NewObject(name, parent)->AddComponent<LineRenderer>();
    line->width = width;
    line->color = color;
    line->sortingOrder = order;
    return line;
}

void BuildPoint(GameObject& object, const RoutePointData& data) {
    object.transform.localPosition = {data.pos.x, data.pos.y, 0};
    auto* area = object.AddComponent<Collider2D>();
    bool boss =
        data.kind == TypePoint::Boss || data.kind == TypePoint::Boss2 || data.kind == TypePoint::Boss3;
    area->size = boss ? kBossTouchArea : kTouchArea;
    area->offset = boss ? kBossTouchAreaOffset : kTouchAreaOffset;
    auto* point = object.AddComponent<RoutePoint>();
    point->type = data.kind;
    point->armyNumber = data.army;
    point->linePrefab = RouteLevelFile::RoadTemplate();

    GameObject* passed = NewObject("Passed", &object);
    AddSprite(passed, "passed_marker", {0.9f, 0.45f}, -1);
    passed->transform.localPosition = {0, -0.25f, 0};
    point->passedObj = passed;

    GameObject* blue = NewObject("FlagBlue", &object);
    AddSprite(blue, "flag_blue", {0.45f, 0.6f}, 6);
    blue->transform.localPosition = {0.35f, 0.45f, 0};
    point->flagBlue = blue;
    GameObject* red = NewObject("FlagRed", &object);
    AddSprite(red, "flag_red", {0.45f, 0.6f}, 6);
    red->transform.localPosition = {0.35f, 0.45f, 0};
    point->flagRed = red;
}

// A tutorial step teaches the point it stands on and must leave that point's unit in sight: the hand points
// at it from below right, and the text runs above the unit's number, or under its feet for a point high on
// the map, where the screen's top bar would cover text above it.
constexpr Vector3 kTutorialHandOffset{0.85f, -0.35f, 0};
// For a point high on the map the text takes the place under the unit, so the hand points from the right.
constexpr Vector3 kTutorialHandOffsetHigh{0.85f, 0.35f, 0};
constexpr float kTutorialTextAbove = 1.6f;
// Just under the feet: lower, it would meet the arrow on the road up from the point before.
constexpr float kTutorialTextBelow = -0.55f;
constexpr float kTutorialHighPoint = 1.0f;

void BuildTutorialStep(GameObject& step, const RouteTutorialStep& data) {
    step.transform.localPosition = {data.pos.x, data.pos.y, 0};
    GameObject* hand = NewObject("Hand", &step);
    bool high = data.pos.y > kTutorialHighPoint;
    hand->transform.localPosition = high ? kTutorialHandOffsetHigh : kTutorialHandOffset;
    AddSprite(hand, "tutorial_hand", {0.7f, 0.7f}, 15);
    if (!data.text.empty()) {
        GameObject* text = NewObject("Text", &step);
        float y = high ? kTutorialTextBelow : kTutorialTextAbove;
        text->transform.localPosition = {-data.pos.x, y, 0};
        AddLabel(text, data.text, 0.3f, 16);
    }
}

void BuildLevel(GameObject& root, const RouteLevelData& data) {
    auto* level = root.AddComponent<LevelController>();
    level->prefabArrow = RouteLevelFile::ArrowTemplate();

    GameObject* background = NewObject("Background", &root);
    AddSprite(background, data.background, {5.7f, 10.2f}, -10);
    AddBackdropWings(*background);

    GameObject* pointsRoot = NewObject("Points", &root);
    std::vector<RoutePoint*> points;
    for (size_t i = 0; i < data.points.size(); ++i) {
        GameObject* object = NewObject("Point" + std::to_string(i), pointsRoot);
        BuildPoint(*object, data.points[i]);
        points.push_back(object->GetComponent<RoutePoint>());
        level->lstPointAll.emplace_back(points.back());
    }
    for (size_t i = 0; i < data.points.size(); ++i) {
        for (int other : data.points[i].connect) {
            points[i]->lstPointConnect.emplace_back(points[size_t(other)]);
        }
    }
    level->LoadLineConnectAll();

    GameObject* hints = NewObject("Hints", &root);
    for (size_t i = 0; i < data.hints.size(); ++i) {
        GameObject* marker = NewObject("Hint" + std::to_string(i), hints);
        marker->transform.localPosition = {data.hints[i].x, data.hints[i].y, 0};
        GameObject* label = NewObject("Label", marker);
        AddLabel(label, "", 0.35f, 13);
        AddSprite(marker, "hint_marker", {0.5f, 0.5f}, 12);
        level->lstHint.emplace_back(marker);
    }
    level->LoadHint();

    GameObject* tutorial = NewObject("Tutorial", &root);
    for (size_t i = 0; i < data.tutorial.size(); ++i) {
        GameObject* step = NewObject("Tut" + std::to_string(i), tutorial);
        BuildTutorialStep(*step, data.tutorial[i]);
        step->SetActive(false);
        level->lstTut.emplace_back(step);
    }
}

}  // namespace

// Gives a level only if every check passed; otherwise it logs the fault with the file name and
// returns nothing, never a partial level.
std::optional<RouteLevelData> RouteLevelFile::Parse(const nlohmann::json& document, const std::string& file,
                                                    size_t minTutorialSteps) {
    Reader root(document);
    RouteLevelData data;
    if (!document.is_object()) {
        root.Fail("must be a JSON object");
    } else if (root.StringOr("mode", "route") != "route") {
        // A missing mode counts as "route", so the field exists whenever this branch is reached.
        root.Field("mode")->Fail("is not a route map");
    } else if (root.ObjectWith({"mode", "points", "hints", "tutorial", "background"})) {
        std::optional<std::vector<Reader>> points = root.Array("points", 1, kMaxPoints);
        if (points) {
            // Sized before the loop so that each entry is parsed straight into the slot with its
            // own index.
            data.points.resize(points->size());
            for (size_t i = 0; i < points->size() && root.Ok(); ++i) {
                ParsePoint((*points)[i], i, points->size(), data.points[i]);
            }
            if (root.Ok()) {
                CheckGraph(root, *points, data);
            }
        }
        if (root.Ok()) {
            ParseExtras(root, data);
        }
        if (root.Ok() && data.tutorial.size() < minTutorialSteps) {
            root.Fail("tutorial: needs at least " + std::to_string(minTutorialSteps) + " steps");
        }
    }
    if (!root.Ok()) {
        Log::Error(file + ": " + root.Fault() + "; the level is not loaded");
        return std::nullopt;
    }
    return data;
}

PrefabRef RouteLevelFile::MakePrefab(const std::string& name, RouteLevelData data) {
    // The builder may run long after this call and more than once, so it shares ownership of the
    // data; const keeps one build from changing the next.
    auto shared = std::make_shared<const RouteLevelData>(std::move(data));
    return zx::MakePrefab(name, [shared](GameObject& root) { BuildLevel(root, *shared); });
}

PrefabRef RouteLevelFile::Load(const std::string& path, const nlohmann::json& document) {
    // Keeps what follows the last slash: "a/Level1" gives "Level1". Without a slash, rfind returns
    // npos, and adding 1 wraps to 0, which keeps the whole path.
    std::string stem = path.substr(path.rfind('/') + 1);
    // The first level teaches the moves and shows two tutorial steps.
    size_t steps = stem == "Level1" ? 2 : 0;
    std::optional<RouteLevelData> data = Parse(document, "data/" + path + ".json", steps);
    return data ? MakePrefab(stem, std::move(*data)) : nullptr;
}

// Created on first use and then shared by the level and all its points.
const PrefabRef& RouteLevelFile::ArrowTemplate() {
    static const PrefabRef arrow = zx::MakePrefab("Arrow", [](GameObject& root) {
        // The art points along +y; the point places the arrow along its road, clear of the hero.
        AddSprite(NewObject("Sprite", &root), "route_arrow", {0.45f, 0.55f}, 5);
    });
    return arrow;
}

const PrefabRef& RouteLevelFile::RoadTemplate() {
    static const PrefabRef road = zx::MakePrefab("Road", [](GameObject& root) {
        auto* line = root.AddComponent<LineRoad>();
        // The three lines are stacked by order. Grass 0.6 wide under a surface 0.4 wide leaves a
        // verge of 0.1 on each side.
        line->lineGrass = AddLine(&root, "Grass", 0.6f, {0.36f, 0.62f, 0.25f, 1}, -5);
        line->lineRoad = AddLine(&root, "Surface", 0.4f, {0.86f, 0.74f, 0.52f, 1}, -4);
        line->lineRoad1 = AddLine(&root, "Line", 0.06f, {1, 1, 1, 0.6f}, -3);
    });
    return road;
}

}  // namespace zx
