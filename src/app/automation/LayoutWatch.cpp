/*
 * Measures the drawn layout once per frame and keeps both running counts and a few sample
 * findings. The command handler creates one lasting component and registers a dump section that
 * reads its public fields. Each update first gathers the number badges and the touch targets, then
 * runs its checks on them: badge against badge, badge against control, banner against text, digit
 * height and control size. Rectangles are compared in canvas units, while digit heights and
 * control sizes are turned into screen pixels first.
 */
#include "app/automation/LayoutWatch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/automation/CanvasRect.h"
#include "app/automation/StateDump.h"
#include "app/automation/TouchState.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardView.h"
#include "game/common/Character.h"
#include "ui/UIController.h"

namespace zx {
namespace {

// A finger's least touch area, in screen pixels.
constexpr float kLeastTouchPixels = 44;
// Findings kept per kind; the count goes on.
constexpr size_t kKeptFindings = 20;
// A digit's height as a share of its font size (DejaVu Sans Bold).
constexpr float kDigitHeightShare = 0.73f;

struct Rect {
    float left, bottom, right, top;
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
    // spanning 0 to 10 and one spanning 10 to 20 fail on 10 < 10.
    bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    nlohmann::json Json() const { return {left, bottom, right, top}; }
};

// Takes an array of four numbers in the order left, bottom, right, top, the same order Json()
// writes, so the two undo each other.
Rect RectOf(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

struct Badge {
    std::string text;
    Rect rect;  // canvas units
};

// The badge's frame as drawn, in canvas units.
Rect CanvasRectOfBadge(const GameObject& box, const Camera& camera) {
    const auto* frame = box.GetComponent<SpriteRenderer>();
    // Without a sprite the half size is zero and the rectangle shrinks to a point at the box's
    // origin; such a point still overlaps a rectangle it lies strictly inside.
    Vector2 half = frame ? frame->size * 0.5f : Vector2{};
    Vector2 a = EventSystem::ScreenToCanvas(
        camera.WorldToScreenPoint(box.transform.TransformPoint({-half.x, -half.y, 0})));
    Vector2 b = EventSystem::ScreenToCanvas(
        camera.WorldToScreenPoint(box.transform.TransformPoint({half.x, half.y, 0})));
    // Two opposite corners are sorted here because a mirrored transform can swap them, and
    // Overlaps needs left <= right and bottom <= top.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// How much an object is scaled up on its canvas: its own scale and its parents', up to the canvas.
float CanvasScaleOf(const GameObject& object) {
    float scale = 1;
    // The canvas's own scale is left out, as the loop stops on reaching it; with no canvas above,
    // it runs to the root. A text scaled 0.5 under a parent scaled 2 gives 1. Only the y scale
    // counts, since the result is used for a height.
    for (const GameObject* at = &object; at && !at->GetComponent<Canvas>(); at = at->Parent()) {
        scale *= at->transform.localScale.y;
    }
    return scale;
}

class LayoutWatcher : public Behaviour {
  public:
    nlohmann::json badgeOverlaps = nlohmann::json::array();
    nlohmann::json badgeOverControls = nlohmann::json::array();
    nlohmann::json smallControls = nlohmann::json::array();
    nlohmann::json textsUnderBanner = nlohmann::json::array();  // words the banner ad covers
    // Counts frames, not pairs: three overlapping pairs in one frame add 1. It goes on growing
    // after the list of samples is full.
    int badgeOverlapFrames = 0;
    int badgeOverControlFrames = 0;
    int frames = 0;
    float smallestBoardDigit = 0;  // pixels; 0 while no board number was seen

    void Update() override {
        ++frames;
        // While a screen covers the level, Badges() is not called at all, so seen_ keeps the units
        // of the last uncovered frame and those units are reported at once when the screen closes.
        std::vector<Badge> badges = CoveredByAScreen() ? std::vector<Badge>{} : Badges();
        // Fetched once per frame, so the badge, banner and size checks below all work from the
        // same set of controls.
        nlohmann::json controls = TouchTargetsJson();
        bool overlap = false;
        for (size_t i = 0; i < badges.size(); ++i) {
            // Starting at i + 1 visits each pair once and never sets a badge against itself: three
            // badges give 0-1, 0-2 and 1-2.
            for (size_t j = i + 1; j < badges.size(); ++j) {
                if (badges[i].rect.Overlaps(badges[j].rect)) {
                    overlap = true;
                    Keep(badgeOverlaps, {{"t", Time::time},
                                         {"a", badges[i].text},
                                         {"b", badges[j].text},
                                         {"rectA", badges[i].rect.Json()},
                                         {"rectB", badges[j].rect.Json()}});
                }
            }
        }
        badgeOverlapFrames += overlap;
        bool overControl = false;
        for (const Badge& badge : badges) {
            for (const auto& control : controls) {
                if (badge.rect.Overlaps(RectOf(control["rect"]))) {
                    overControl = true;
                    Keep(badgeOverControls, {{"t", Time::time},
                                             {"badge", badge.text},
                                             {"badgeRect", badge.rect.Json()},
                                             {"control", control["path"]},
                                             {"controlRect", control["rect"]}});
                }
            }
        }
        badgeOverControlFrames += overControl;
        for (const auto& control : controls) {
            std::string path = control["path"];
            // Only controls with this name somewhere in their path serve as the banner; without
            // one, textsUnderBanner gains nothing.
            if (path.find("AdBannerStrip") == std::string::npos) {
                continue;
            }
            Rect banner = RectOf(control["rect"]);
            for (const auto& root : Engine::Get().Roots()) {
                // rfind with position 0 tests for a prefix. Roots named this way are left out so
                // that the banner's own words are not reported as covered by it.
                if (root->name.rfind("AdBanner", 0) == 0 || !root->ActiveInHierarchy()) {
                    continue;
                }
                for (Text* text : root->GetComponentsInChildren<Text>()) {
                    if (!text->gameObject->ActiveInHierarchy() || text->text.empty()) {
                        continue;
                    }
                    if (banner.Overlaps(RectOf(CanvasRectOf(*text)))) {
                        // Compared by wording, so a text that stays covered for many frames takes
                        // one of the kept places, and two objects with the same words count as
                        // one.
                        bool known = std::any_of(textsUnderBanner.begin(), textsUnderBanner.end(),
                                                 [&](const nlohmann::json& s) { return s == text->text; });
                        if (!known) {
                            Keep(textsUnderBanner, text->text);
                        }
                    }
                }
            }
        }
        // Converts canvas units to screen pixels; the same factor serves for widths and heights
        // below. The cast keeps the division from dropping its fraction.
        float pixelsPerUnit = float(Screen::height) / kCanvasHeight;
        if (BoardButtonGroup* board = BoardButtonGroup::Ins;
            board && board->gameObject->ActiveInHierarchy()) {
            for (const Ref<BoardButton>& button : board->buttons) {
                Text* number = button ? button->txtArmy.Get() : nullptr;
                if (!number || !number->gameObject->ActiveInHierarchy()) {
                    continue;
                }
                // For example, font size 40 at scale 1 and one pixel per unit gives 40 * 0.73 =
                // 29.2 pixels.
                float digit =
                    number->fontSize * CanvasScaleOf(*number->gameObject) * pixelsPerUnit * kDigitHeightShare;
                // Zero stands for "none seen yet", so the first digit replaces it; a plain minimum
                // would stay at 0 for good.
                smallestBoardDigit = smallestBoardDigit == 0 ? digit : std::min(smallestBoardDigit, digit);
            }
        }
        for (const auto& control : controls) {
            Rect r = RectOf(control["rect"]);
            float w = (r.right - r.left) * pixelsPerUnit;
            float h = (r.top - r.bottom) * pixelsPerUnit;
            // The shorter side decides: 100 by 40 pixels is too small, 44 by 44 is not.
            if (std::min(w, h) < kLeastTouchPixels) {
                std::string path = control["path"];
                // One finding per path, holding the size at which the control was first found too
                // small; a later, smaller size does not replace it.
                bool known = std::any_of(smallControls.begin(), smallControls.end(),
                                         [&](const nlohmann::json& s) { return s["path"] == path; });
                if (!known) {
                    Keep(smallControls, {{"path", path}, {"pixels", {w, h}}});
                }
            }
        }
    }

    nlohmann::json Json() const {
        return {{"frames", frames},
                {"screen", {Screen::width, Screen::height}},
                {"badgeOverlapFrames", badgeOverlapFrames},
                {"badgeOverlaps", badgeOverlaps},
                {"badgeOverControlFrames", badgeOverControlFrames},
                {"badgeOverControls", badgeOverControls},
                {"smallControls", smallControls},
                {"smallestBoardDigit", smallestBoardDigit},
                {"textsUnderBanner", textsUnderBanner}};
    }

  private:
    // The units that showed a badge the last time Badges() ran, used to hold back those that are
    // new.
    std::vector<Ref<Character>> seen_;

    // A screen over the level (win, lose, a panel) hides the level's badges.
    static bool CoveredByAScreen() {
        const UIController* ui = UIController::Ins;
        if (!ui) {
            return false;
        }
        for (const Ref<GameObject>& panel :
             {ui->panelWin, ui->panelLose, ui->panelSelectLevel, ui->panelSetting}) {
            if (panel && panel->ActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    }

    static void Keep(nlohmann::json& list, nlohmann::json finding) {
        // Past the limit a finding is dropped, so the lists hold the earliest ones and the dump
        // stays small.
        if (list.size() < kKeptFindings) {
            list.push_back(std::move(finding));
        }
    }

    // Every number badge on show: a unit's box that is active and has a number in it. A unit made this
    // frame is looked at from the next: what this frame draws of it is only settled after this runs.
    std::vector<Badge> Badges() {
        std::vector<Badge> out;
        std::vector<Ref<Character>> seenNow;
        Camera& camera = Engine::Get().MainCamera();
        for (const auto& root : Engine::Get().Roots()) {
            if (!root->ActiveInHierarchy()) {
                continue;
            }
            for (Character* unit : root->GetComponentsInChildren<Character>()) {
                GameObject* box = unit->numberBox.Get();
                TextMesh* label = unit->txtArmyNum.Get();
                if (!box || !box->ActiveInHierarchy() || !label || label->text.empty()) {
                    continue;
                }
                // Noted before the check below, so a unit skipped now is found in seen_ next time.
                // One whose badge is hidden for a frame drops out and has to wait a frame again.
                seenNow.emplace_back(unit);
                if (std::find(seen_.begin(), seen_.end(), Ref<Character>(unit)) == seen_.end()) {
                    continue;
                }
                out.push_back({label->text, CanvasRectOfBadge(*box, camera)});
            }
        }
        // Replaced only after the loop, since the loop compares against the previous set; units
        // that are gone fall out with it.
        seen_ = std::move(seenNow);
        // A board fight's two numbers, over the boss and over the hero.
        if (BoardView* view = BoardView::Ins) {
            // These labels are canvas texts, so their rectangles come from CanvasRectOf without
            // the camera, and they are reported from their first frame.
            for (const Ref<Text>& label : {view->txtArmyBoss, view->txtArmyUserFight}) {
                if (label && label->gameObject->ActiveInHierarchy() && !label->text.empty()) {
                    out.push_back({label->text, RectOf(CanvasRectOf(*label))});
                }
            }
        }
        return out;
    }
};

Ref<LayoutWatcher>& Watcher() {
    // Empty until the command first runs, and shared by the command and the dump callback.
    static Ref<LayoutWatcher> watcher;
    return watcher;
}

void WatchLayout(ScriptContext& context, const ScriptLine&) {
    // A repeated command finds the watcher alive and keeps its counts and findings; it only runs
    // another frame.
    if (!Watcher()) {
        GameObject* object = NewObject("LayoutWatch");
        // Keeps the watcher through scene changes, so its counts span levels.
        Engine::Get().DontDestroyOnLoad(object);
        Watcher() = Ref<LayoutWatcher>(object->AddComponent<LayoutWatcher>());
        // The callback looks the watcher up when the dump is made, and gives JSON null if it no
        // longer exists.
        StateDump::Register("layout", [] { return Watcher() ? Watcher()->Json() : nlohmann::json(); });
    }
    context.RunFrames(1);
}

}  // namespace

void AddLayoutCommands(CommandSet& commands) {
    commands.Add("watch-layout", {}, WatchLayout);
}

}  // namespace zx
