/*
 * Takes the visible number boxes of a level and the screen's controls as world rectangles, works
 * out an offset for each box and writes the shifted positions back. Update does this each frame,
 * and ApplyAround does it at once for the level around a given object. Between runs placed_ holds
 * both the position the game gave a box and the one it was shown at, so offsets start afresh from
 * the game's position instead of piling up.
 */
#include "game/common/BadgeSpacing.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/common/Character.h"

namespace zx {
namespace {

// Pushing one pair apart can press a badge into a third or under a control, so Resolve goes round
// again. The cap ends the search when a crowd has no solution, and overlaps may then remain.
constexpr int kPasses = 12;

// An inactive object ends the walk for its whole subtree. A button that is disabled or not
// interactable counts only if it carries the tag, but its children are still visited.
void CollectKeepClear(const GameObject& object, const Camera& camera, std::vector<BadgeSpacing::Box>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto* button = object.GetComponent<Button>();
    bool control = button && button->enabled() && button->interactable;
    if (object.tag == BadgeSpacing::kKeepClearTag || control) {
        if (const auto* graphic = object.GetComponent<Graphic>()) {
            Vector2 centre = graphic->CanvasCenter();
            Vector2 half = graphic->CanvasSize() * 0.5f;
            // The min and max below keep the rectangle well formed whichever way the conversions
            // order the two corners.
            Vector3 a = camera.ScreenToWorldPoint(EventSystem::CanvasToScreen(centre - half));
            Vector3 b = camera.ScreenToWorldPoint(EventSystem::CanvasToScreen(centre + half));
            out.push_back(
                {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
        }
    }
    for (const auto& child : object.Children()) {
        CollectKeepClear(*child, camera, out);
    }
}

// Transforming the centre and a corner brings in the scale of the parents; the absolute value
// covers a mirrored parent. A box without a SpriteRenderer shrinks to the point `at`.
BadgeSpacing::Box WorldBoxOf(const GameObject& box, Vector3 at) {
    const auto* frame = box.GetComponent<SpriteRenderer>();
    Vector2 size = frame ? frame->size : Vector2{};
    Vector3 corner = box.transform.TransformPoint({size.x / 2, size.y / 2, 0});
    Vector3 centre = box.transform.TransformPoint({0, 0, 0});
    Vector2 half{std::abs(corner.x - centre.x), std::abs(corner.y - centre.y)};
    Vector2 c{at.x, at.y};
    return {c - half, c + half};
}

}  // namespace

std::vector<Vector2> BadgeSpacing::Resolve(const std::vector<Box>& badges, const std::vector<Box>& keepClear,
                                           float viewMiddleY) {
    std::vector<Vector2> offsets(badges.size());
    auto at = [&](size_t i) { return Box{badges[i].min + offsets[i], badges[i].max + offsets[i]}; };
    for (int pass = 0; pass < kPasses; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < badges.size(); ++i) {
            for (const Box& control : keepClear) {
                // Read again for every control, since the push off the one before has moved the
                // badge.
                Box mine = at(i);
                if (!mine.Overlaps(control, kGap)) {
                    continue;
                }
                // Off the control the short way up or down, towards the middle of the view.
                if (badges[i].Centre().y >= viewMiddleY) {
                    // A badge from y 4.0 to 5.0 over a control that starts at 4.5 goes down by 5.0
                    // - (4.5 - 0.08) = 0.58, so its top ends at 4.42.
                    offsets[i].y -= mine.max.y - (control.min.y - kGap);
                } else {
                    offsets[i].y += (control.max.y + kGap) - mine.min.y;
                }
                moved = true;
            }
        }
        for (size_t i = 0; i < badges.size(); ++i) {
            for (size_t j = i + 1; j < badges.size(); ++j) {
                Box a = at(i);
                Box b = at(j);
                if (!a.Overlaps(b, kGap)) {
                    continue;
                }
                // Side by side, each half of the way, the one set further left going left.
                float overlap = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) + kGap;
                // Compares the places before any offset, so a pair keeps its order through all
                // passes. Equal centres fall back on the index, or two badges in one spot would
                // have no side to go to.
                bool iLeft = badges[i].Centre().x < badges[j].Centre().x ||
                             (badges[i].Centre().x == badges[j].Centre().x && i < j);
                // The extra 0.001 carries the pair just past the gap, so rounding does not count
                // it as overlapping again. Badges 1.0 wide with centres 0.6 apart give 0.4 + 0.08
                // = 0.48, so each moves 0.241.
                float push = overlap / 2 + 0.001f;
                offsets[i].x += iLeft ? -push : push;
                offsets[j].x += iLeft ? push : -push;
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
    return offsets;
}

void BadgeSpacing::Update() {
    Apply();
}

void BadgeSpacing::ApplyAround(GameObject& unitOrPoint) {
    for (GameObject* at = &unitOrPoint; at; at = at->Parent()) {
        if (auto* spacing = at->GetComponent<BadgeSpacing>()) {
            spacing->Apply();
            return;
        }
    }
}

void BadgeSpacing::Apply() {
    GameObject* level = gameObject;
    if (!Engine::Exists()) {
        return;
    }
    std::vector<Placed> now;
    std::vector<Box> badges;
    for (Character* unit : level->GetComponentsInChildren<Character>()) {
        GameObject* box = unit->numberBox.Get();
        if (!box || !box->ActiveInHierarchy()) {
            continue;
        }
        Vector3 setAt = box->transform.localPosition;
        for (const Placed& before : placed_) {
            // Still where this put it: the game has not moved it since, so its own place is the one before.
            if (before.box == box && before.shownAt == setAt) {
                setAt = before.setAt;
            }
        }
        Vector3 local = box->transform.localPosition;
        // Put back at the game's position only to be measured, so the last run's offset does not
        // enter this one.
        box->transform.localPosition = setAt;
        badges.push_back(WorldBoxOf(*box, box->transform.Position()));
        box->transform.localPosition = local;
        now.push_back({Ref<GameObject>(box), setAt, setAt});
    }
    Camera& camera = Engine::Get().MainCamera();
    std::vector<Box> keepClear;
    for (const auto& root : Engine::Get().Roots()) {
        CollectKeepClear(*root, camera, keepClear);
    }
    std::vector<Vector2> offsets = Resolve(badges, keepClear, camera.position.y);
    for (size_t i = 0; i < now.size(); ++i) {
        GameObject* box = now[i].box.Get();
        Transform& t = box->transform;
        t.localPosition = now[i].setAt;
        // Offsets are in world units, so they are added in world space and then converted to the
        // parent's space.
        Vector3 world = t.Position() + Vector3{offsets[i].x, offsets[i].y, 0};
        GameObject* parent = box->Parent();
        Vector3 local = parent ? parent->transform.InverseTransformPoint(world) : world;
        // Keeps the game's own depth; only x and y are shifted.
        local.z = now[i].setAt.z;
        t.localPosition = local;
        // Must be the very value written to the box, as the next run compares the two for
        // equality.
        now[i].shownAt = local;
    }
    placed_ = std::move(now);
}

}  // namespace zx
