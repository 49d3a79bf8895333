#include "game/route/RouteLevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/Log.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "game/route/LevelController.h"
#include "game/route/LineRoad.h"
#include "game/route/PointCs.h"

namespace zx {
namespace {

using nlohmann::json;

// Points farther out than this are a typing error, not a map.
constexpr double kMaxCoordinate = 1000;
constexpr size_t kMaxPoints = 1000;
// A point takes taps over its unit from the feet to the top of its number box, with a margin; the bosses
// stand taller. Where two areas overlap the tap goes to the nearer one.
constexpr Vector2 kTouchArea{1.2f, 1.7f};
constexpr Vector2 kTouchAreaOffset{0, 0.5f};
constexpr Vector2 kBossTouchArea{1.4f, 2.1f};
constexpr Vector2 kBossTouchAreaOffset{0, 0.7f};

// Collects the first fault; later checks become no-ops once one is found.
class Checker {
  public:
    explicit Checker(std::string file) : file_(std::move(file)) {}

    bool Ok() const { return fault_.empty(); }
    void Fail(const std::string& where, const std::string& what) {
        if (Ok()) {
            fault_ = where.empty() ? what : where + ": " + what;
        }
    }
    void Report() const { Log::Error(file_ + ": " + fault_ + "; the level is not loaded"); }

    std::optional<int> Int32(const json& value, const std::string& where) {
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())) {
                return static_cast<int>(value.get<uint64_t>());
            }
        } else if (value.is_number_integer()) {
            int64_t v = value.get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return static_cast<int>(v);
            }
        } else {
            Fail(where, "must be an integer");
            return std::nullopt;
        }
        Fail(where, "is outside the 32-bit range");
        return std::nullopt;
    }

    std::optional<Vector2> Position(const json& value, const std::string& where) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(where, "must be [x, y] numbers");
            return std::nullopt;
        }
        double x = value[0].get<double>();
        double y = value[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kMaxCoordinate ||
            std::abs(y) > kMaxCoordinate) {
            Fail(where, "is out of range");
            return std::nullopt;
        }
        return Vector2(float(x), float(y));
    }

  private:
    std::string file_;
    std::string fault_;
};

std::string PointWhere(size_t i) {
    return "point " + std::to_string(i);
}

void ParsePoint(Checker& check, const json& entry, size_t index, size_t count, RoutePointData& point) {
    std::string where = PointWhere(index);
    if (!entry.is_object()) {
        check.Fail(where, "must be an object");
        return;
    }
    auto kind = entry.find("kind");
    if (kind == entry.end() || !kind->is_string()) {
        check.Fail(where, "needs a \"kind\" text");
        return;
    }
    std::optional<TypePoint> type = TypePointFromName(kind->get<std::string>());
    // Bomb and ItemX3 belong to zones; on a route they are points with no unit, as the set-up has them.
    if (!type) {
        check.Fail(where, "unknown kind '" + kind->get<std::string>() + "'");
        return;
    }
    point.kind = *type;
    if (auto army = entry.find("army"); army != entry.end()) {
        point.army = check.Int32(*army, where + " army").value_or(0);
    }
    auto pos = entry.find("pos");
    if (pos == entry.end()) {
        check.Fail(where, "needs \"pos\"");
        return;
    }
    point.pos = check.Position(*pos, where + " pos").value_or(Vector2());
    auto connect = entry.find("connect");
    if (connect == entry.end()) {
        return;
    }
    if (!connect->is_array()) {
        check.Fail(where, "\"connect\" must be a list of point indices");
        return;
    }
    for (const json& target : *connect) {
        std::optional<int> other = check.Int32(target, where + " connect");
        if (!other) {
            return;
        }
        if (*other < 0 || size_t(*other) >= count) {
            check.Fail(where, "connect index " + std::to_string(*other) + " is out of range (0.." +
                                  std::to_string(count - 1) + ")");
            return;
        }
        if (size_t(*other) == index) {
            check.Fail(where, "connects to itself");
            return;
        }
        for (int seen : point.connect) {
            if (seen == *other) {
                check.Fail(where, "lists point " + std::to_string(*other) + " twice");
                return;
            }
        }
        point.connect.push_back(*other);
    }
}

// Arrows come from the hero's point and taps from the tapped one, so every road must be listed at both ends.
void CheckGraph(Checker& check, const RouteLevelData& data) {
    int users = 0;
    for (size_t i = 0; i < data.points.size() && check.Ok(); ++i) {
        if (data.points[i].kind == TypePoint::User) {
            ++users;
        }
        for (int other : data.points[i].connect) {
            const auto& back = data.points[size_t(other)].connect;
            if (std::find(back.begin(), back.end(), int(i)) == back.end()) {
                check.Fail(PointWhere(i),
                           "connects to point " + std::to_string(other) + ", which does not list it back");
                return;
            }
        }
    }
    if (check.Ok() && users != 1) {
        check.Fail("", "needs exactly one User point, has " + std::to_string(users));
    }
}

void ParseExtras(Checker& check, const json& document, RouteLevelData& data) {
    if (auto hints = document.find("hints"); hints != document.end()) {
        if (!hints->is_array()) {
            check.Fail("hints", "must be a list of [x, y]");
            return;
        }
        for (size_t i = 0; i < hints->size() && check.Ok(); ++i) {
            data.hints.push_back(
                check.Position((*hints)[i], "hint " + std::to_string(i)).value_or(Vector2()));
        }
    }
    if (auto steps = document.find("tutorial"); steps != document.end()) {
        if (!steps->is_array()) {
            check.Fail("tutorial", "must be a list of steps");
            return;
        }
        for (size_t i = 0; i < steps->size() && check.Ok(); ++i) {
            const json& step = (*steps)[i];
            std::string where = "tutorial step " + std::to_string(i);
            if (!step.is_object() || !step.contains("pos")) {
                check.Fail(where, "must be an object with \"pos\"");
                return;
            }
            RouteTutorialStep parsed;
            parsed.pos = check.Position(step["pos"], where + " pos").value_or(Vector2());
            if (auto text = step.find("text"); text != step.end()) {
                if (!text->is_string()) {
                    check.Fail(where, "\"text\" must be text");
                    return;
                }
                parsed.text = text->get<std::string>();
            }
            data.tutorial.push_back(std::move(parsed));
        }
    }
    if (auto background = document.find("background"); background != document.end()) {
        if (!background->is_string()) {
            check.Fail("background", "must be an art name");
            return;
        }
        data.background = background->get<std::string>();
    }
}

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
    auto* point = object.AddComponent<PointCs>();
    point->type = data.kind;
    point->armyNumber = data.army;
    point->linePrefab = RouteLevelFile::RoadTemplate();
    point->arrowPrefab = RouteLevelFile::ArrowTemplate();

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
constexpr float kTutorialTextAbove = 1.6f;
constexpr float kTutorialTextBelow = -1.0f;
constexpr float kTutorialHighPoint = 1.0f;

void BuildTutorialStep(GameObject& step, const RouteTutorialStep& data) {
    step.transform.localPosition = {data.pos.x, data.pos.y, 0};
    GameObject* hand = NewObject("Hand", &step);
    hand->transform.localPosition = kTutorialHandOffset;
    AddSprite(hand, "tutorial_hand", {0.7f, 0.7f}, 15);
    if (!data.text.empty()) {
        GameObject* text = NewObject("Text", &step);
        float y = data.pos.y > kTutorialHighPoint ? kTutorialTextBelow : kTutorialTextAbove;
        text->transform.localPosition = {-data.pos.x, y, 0};
        AddLabel(text, data.text, 0.3f, 16);
    }
}

void BuildLevel(GameObject& root, const RouteLevelData& data) {
    auto* level = root.AddComponent<LevelController>();
    level->prefabArrow = RouteLevelFile::ArrowTemplate();

    GameObject* background = NewObject("Background", &root);
    AddSprite(background, data.background, {5.7f, 10.2f}, -10);

    GameObject* pointsRoot = NewObject("Points", &root);
    std::vector<PointCs*> points;
    for (size_t i = 0; i < data.points.size(); ++i) {
        GameObject* object = NewObject("Point" + std::to_string(i), pointsRoot);
        BuildPoint(*object, data.points[i]);
        points.push_back(object->GetComponent<PointCs>());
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

std::optional<RouteLevelData> RouteLevelFile::Parse(const json& document, const std::string& file,
                                                    size_t minTutorialSteps) {
    Checker check(file);
    RouteLevelData data;
    if (!document.is_object()) {
        check.Fail("", "must be a JSON object");
    } else if (auto mode = document.find("mode"); mode != document.end() && *mode != "route") {
        check.Fail("mode", "is not a route map");
    } else if (auto points = document.find("points"); points == document.end() || !points->is_array() ||
                                                      points->empty() || points->size() > kMaxPoints) {
        check.Fail("points", "must be a list of 1 to " + std::to_string(kMaxPoints) + " points");
    } else {
        data.points.resize(points->size());
        for (size_t i = 0; i < points->size() && check.Ok(); ++i) {
            ParsePoint(check, (*points)[i], i, points->size(), data.points[i]);
        }
        if (check.Ok()) {
            CheckGraph(check, data);
        }
        if (check.Ok()) {
            ParseExtras(check, document, data);
        }
        if (check.Ok() && data.tutorial.size() < minTutorialSteps) {
            check.Fail("tutorial", "needs at least " + std::to_string(minTutorialSteps) + " steps");
        }
    }
    if (!check.Ok()) {
        check.Report();
        return std::nullopt;
    }
    return data;
}

PrefabRef RouteLevelFile::MakePrefab(const std::string& name, RouteLevelData data) {
    auto shared = std::make_shared<const RouteLevelData>(std::move(data));
    return zx::MakePrefab(name, [shared](GameObject& root) { BuildLevel(root, *shared); });
}

PrefabRef RouteLevelFile::Load(const std::string& path, const json& document) {
    std::string stem = path.substr(path.rfind('/') + 1);
    // The first level teaches the moves and shows two tutorial steps.
    size_t steps = stem == "Level1" ? 2 : 0;
    std::optional<RouteLevelData> data = Parse(document, "data/" + path + ".json", steps);
    return data ? MakePrefab(stem, std::move(*data)) : nullptr;
}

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
        line->lineGrass = AddLine(&root, "Grass", 0.6f, {0.36f, 0.62f, 0.25f, 1}, -5);
        line->lineRoad = AddLine(&root, "Surface", 0.4f, {0.86f, 0.74f, 0.52f, 1}, -4);
        line->lineRoad1 = AddLine(&root, "Line", 0.06f, {1, 1, 1, 0.6f}, -3);
    });
    return road;
}

}  // namespace zx
