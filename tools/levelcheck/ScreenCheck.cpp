/*
 * Turns a zone level into named rectangles in world units and returns the first one the player
 * could not see. ScreenControls measures the gameplay panel once from the game's own screens,
 * while PiecesOf measures units from their templates and sets fixed boxes for pillars and rope
 * heads. HiddenPiece brings the two together: first each piece against the view and the controls
 * at each checked window, then each number against the other pieces. Both builders run an Engine
 * local to them with the log muted, and return plain boxes and names that outlive it.
 */
#include "ScreenCheck.h"

#include <memory>
#include <optional>

#include "app/ScreensScene.h"
#include "app/UnitTemplates.h"
#include "core/Log.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/common/CanvasScale.h"
#include "game/progress/GameManager.h"
#include "platform/sdl/window/Window.h"

namespace zx::levelcheck {
namespace {

// The banner ad along the window's foot, in canvas units.
constexpr float kBannerHeight = 150;
// The figures' art stands about a world unit tall on its feet and 0.6 wide, before the template's scale.
constexpr float kFigureHalfWidth = 0.3f;
// Measured from the unit's position, so the box starts a little below the feet: at scale 2 a
// figure at the origin spans x from -0.6 to 0.6 and y from -0.2 to 1.9.
constexpr float kFigureFoot = -0.1f;
constexpr float kFigureTop = 0.95f;
// A pillar's picture, as the level template draws it.
constexpr Vector2 kPillarSpriteCenter{0, 0.2f};
constexpr Vector2 kPillarSpriteSize{0.45f, 0.8f};
// The side of the square that stands in for a bomb or an ItemX3 when its kind has no template.
constexpr float kMarkSide = 0.7f;
constexpr float kHeadSide = 0.45f;

// Takes a centre and a full size, not a half size: centre (0, 0.2) with size (0.45, 0.8) gives min
// (-0.225, -0.2) and max (0.225, 0.6).
WorldBox Box(std::string name, Vector2 center, Vector2 size) {
    return {std::move(name), center - size * 0.5f, center + size * 0.5f};
}

// A unit template's scale and its number box relative to its feet, read from the template itself.
struct UnitShape {
    float scale = 1;
    // Empty when the template has no Number_Box with a SpriteRenderer; such a unit is still
    // checked for visibility, but not for a covered number.
    std::optional<WorldBox> number;
};

// Measures a live instance, since the number box's world scale and position also depend on its
// parents. The position is used as an offset from the feet, which holds only while a template is
// instantiated at the origin.
UnitShape ShapeOf(const PrefabRef& prefab) {
    UnitShape shape;
    GameObject* unit = Instantiate(prefab);
    if (!unit) {
        return shape;
    }
    // The x scale serves both axes, so a template is expected to be scaled evenly.
    shape.scale = unit->transform.localScale.x;
    if (GameObject* box = unit->Find("Number_Box")) {
        if (auto* frame = box->GetComponent<SpriteRenderer>()) {
            Vector2 scale = box->transform.LossyScale().XY();
            shape.number = Box("number", box->transform.Position().XY(),
                               {frame->size.x * scale.x, frame->size.y * scale.y});
        }
    }
    Destroy(unit);
    return shape;
}

// One thing on the map. All of its boxes must be visible; number repeats the one among them that
// no other piece may overlap.
struct Piece {
    std::string name;  // "the 12 of chasers[1]"
    std::vector<WorldBox> boxes;
    std::optional<WorldBox> number;
};

void AddUnit(std::vector<Piece>& pieces, const GameManager& manager, TypePoint kind, int army, Vector2 at,
             const std::string& name) {
    const PrefabRef& prefab = manager.GetTemplate(kind);
    Piece piece;
    piece.name = name;
    if (!prefab) {
        // Other kinds without a template add no piece at all, so they can neither be reported as
        // hidden nor cover a number.
        if (kind == TypePoint::Bomb || kind == TypePoint::ItemX3) {
            piece.boxes.push_back(Box(name, at, {kMarkSide, kMarkSide}));
            pieces.push_back(piece);
        }
        return;
    }
    UnitShape shape = ShapeOf(prefab);
    float s = shape.scale;
    // The number goes in ahead of the figure and has its own name, so a message tells which of the
    // two is hidden: "the 12 of chasers[1]" for the number, "chasers[1]" for the figure.
    if (shape.number) {
        piece.name = "the " + std::to_string(army) + " of " + name;
        WorldBox number{piece.name, shape.number->min + at, shape.number->max + at};
        piece.boxes.push_back(number);
        piece.number = number;
    }
    piece.boxes.push_back({name, at + Vector2(-kFigureHalfWidth * s, kFigureFoot * s),
                           at + Vector2(kFigureHalfWidth * s, kFigureTop * s)});
    pieces.push_back(piece);
}

std::vector<Piece> PiecesOf(const ZoneLevelData& level) {
    // The templates' figures look for their art; only their boxes matter here.
    bool logging = Log::Enabled();
    Log::SetEnabled(false);
    Engine engine;
    GameManager manager;
    FillUnitTemplates(manager);
    std::vector<Piece> pieces;
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const ZoneData& zone = level.zones[i];
        AddUnit(pieces, manager, zone.kind, zone.army, zone.pos, "zones[" + std::to_string(i) + "]");
    }
    for (size_t i = 0; i < level.chasers.size(); ++i) {
        const ChaserData& chaser = level.chasers[i];
        AddUnit(pieces, manager, chaser.kind, chaser.army, chaser.pos, "chasers[" + std::to_string(i) + "]");
    }
    // Pillars and rope heads leave number empty: they can cover a unit's number but have none of
    // their own to protect.
    for (size_t i = 0; i < level.pillars.size(); ++i) {
        std::string name = "pillars[" + std::to_string(i) + "]";
        pieces.push_back(
            {name, {Box(name, level.pillars[i].pos + kPillarSpriteCenter, kPillarSpriteSize)}, {}});
    }
    for (const auto& [name, at] :
         {std::pair{"rope head 1", level.head1}, std::pair{"rope head 2", level.head2}}) {
        pieces.push_back({name, {Box(name, at, {kHeadSide, kHeadSide})}, {}});
    }
    // Goes back to the setting found on entry, so a caller that had already muted the log keeps it
    // muted.
    Log::SetEnabled(logging);
    return pieces;
}

std::string SizeText(const WindowSize& window) {
    return std::to_string(window.width) + "x" + std::to_string(window.height);
}

}  // namespace

const std::vector<WindowSize>& CheckedWindows() {
    static const std::vector<WindowSize> windows{{450, 800}, {540, 960}, {1280, 800}};
    return windows;
}

std::vector<WorldBox> ScreenControls() {
    bool logging = Log::Enabled();
    Log::SetEnabled(false);
    std::vector<WorldBox> controls;
    {
        // The inner scope closes the engine before the log comes back, so whatever it prints while
        // shutting down stays muted too.
        Engine engine;
        // The screens wire their lives labels to the manager; they are built as the home scene builds them.
        NewObject("GameManager")->AddComponent<GameManager>();
        GameObject* screens = BuildScreens();
        GameObject* panel = screens ? screens->Find("PanelGamePlay") : nullptr;
        // When the panel is not found, the list ends up holding the banner alone.
        if (panel) {
            panel->SetActive(true);
            // A label's box is wider than its words; the words lie on a button or a pill drawn behind them.
            for (Image* graphic : panel->GetComponentsInChildren<Image>(true)) {
                // Division alone converts canvas units to world units, which relies on the canvas
                // centre lying on the world origin.
                Vector2 center = graphic->CanvasCenter() * (1 / kCanvasUnitsPerWorldUnit);
                Vector2 size = graphic->CanvasSize() * (1 / kCanvasUnitsPerWorldUnit);
                controls.push_back(Box(graphic->gameObject->name, center, size));
            }
        }
    }
    Log::SetEnabled(logging);
    // The canvas foot is half its height below the centre, and the banner's top lies kBannerHeight
    // above that foot. The 100-unit reach stands for a strip that runs past the screen's sides and
    // foot.
    float bannerTop = (-kCanvasHeight / 2 + kBannerHeight) / kCanvasUnitsPerWorldUnit;
    controls.push_back({"the banner", {-100, -100}, {100, bannerTop}});
    return controls;
}

// The pieces are measured once, because their world boxes are the same at every window. The order
// of the loops decides which fault is named when there are several: by window, then by piece, with
// covered numbers last.
std::string HiddenPiece(const ZoneLevelData& level, const std::vector<WorldBox>& controls) {
    std::vector<Piece> pieces = PiecesOf(level);
    for (const WindowSize& window : CheckedWindows()) {
        // The window shows the game in the 9:16 viewport it fits, letterboxed: the camera's height spans it.
        SDL_Rect viewport = sdl::FitPortrait(window.width, window.height);
        // The view's height is fixed in world units and its width follows the viewport's shape: at
        // 450x800 half the width is 0.5625 of kViewHalfHeight.
        float halfWidth = ZoneLevelFile::kViewHalfHeight * float(viewport.w) / float(viewport.h);
        WorldBox view{
            "", {-halfWidth, -ZoneLevelFile::kViewHalfHeight}, {halfWidth, ZoneLevelFile::kViewHalfHeight}};
        for (const Piece& piece : pieces) {
            for (const WorldBox& box : piece.boxes) {
                // The whole box has to be inside. The comparisons are strict, so touching the edge
                // of the view, or the edge of a control below, still passes.
                if (box.min.x < view.min.x || box.max.x > view.max.x || box.min.y < view.min.y ||
                    box.max.y > view.max.y) {
                    return box.name + " lies off the screen at " + SizeText(window);
                }
                for (const WorldBox& control : controls) {
                    if (box.Overlaps(control)) {
                        return box.name + " lies under " + control.name + " at " + SizeText(window);
                    }
                }
            }
        }
    }
    // Both sides are world boxes, so this needs no window. A piece is skipped against itself
    // because a unit's number may overlap its own figure; any overlap with another piece counts,
    // whichever would be drawn in front.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].number) {
            continue;
        }
        for (size_t j = 0; j < pieces.size(); ++j) {
            if (i == j) {
                continue;
            }
            for (const WorldBox& box : pieces[j].boxes) {
                if (pieces[i].number->Overlaps(box)) {
                    return pieces[i].name + " is covered by " + box.name;
                }
            }
        }
    }
    return {};
}

}  // namespace zx::levelcheck
