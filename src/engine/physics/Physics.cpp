/*
 * Keeps the list of enabled colliders and answers point queries, taps and trigger changes from it.
 * A trigger step finds the pairs overlapping now, first by rough boxes and then by the exact test,
 * and compares them with the pairs kept from the step before to choose exit, enter or stay. Hooks
 * run game code that may destroy objects, so pairs are held as references and tested again before
 * use.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriggerPairs.h"
#include "engine/scene/GameObject.h"

namespace zx {
namespace {

bool InLayers(const Collider2D& c, int layerMask) {
    return (layerMask & (1 << c.gameObject->layer)) != 0;
}

// Broad-phase boxes are this much wider (world units) than the colliders.
constexpr float kBroadMargin = 1e-3f;

using Hook = void (Behaviour::*)(Collider2D&);

// Calls one hook on the enabled behaviours beside self, in the 2D or 3D form that self's world
// asks for. The other collider is tested before each call because an earlier hook may have
// destroyed it, and the size is read anew so that components added meanwhile are reached.
void Send(Collider2D& self, Collider2D& other, Hook hook2D, Hook hook3D) {
    Hook hook = self.world == PhysicsWorld::TwoD ? hook2D : hook3D;
    Ref<Collider2D> otherRef(&other);
    const auto& components = self.gameObject->Components();
    for (size_t i = 0; i < components.size() && otherRef; ++i) {
        Behaviour& b = *components[i];
        if (b.IsActiveAndEnabled()) {
            (b.*hook)(other);
        }
    }
}

}  // namespace

void Physics::Add(Collider2D& collider) {
    if (!collider.listed_) {
        collider.listed_ = true;
        colliders_.push_back(&collider);
    }
}

void Physics::Remove(Collider2D& collider) {
    if (collider.listed_) {
        collider.listed_ = false;
        // Erasing keeps the order of the rest, which decides between hits of equal depth.
        std::erase(colliders_, &collider);
    }
}

std::vector<Collider2D*> Physics::OverlapPointAll(Vector2 point, int layerMask, PhysicsWorld world) const {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : colliders_) {
        if (c->world == world && c->IsActiveAndEnabled() && InLayers(*c, layerMask) && c->Contains(point)) {
            hits.push_back(c);
        }
    }
    // Lowest z comes first; a stable sort leaves colliders of equal z in registration order, so
    // repeated queries agree.
    std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        return a->transform().Position().z < b->transform().Position().z;
    });
    return hits;
}

Collider2D* Physics::OverlapPoint(Vector2 point, int layerMask, PhysicsWorld world) const {
    auto hits = OverlapPointAll(point, layerMask, world);
    return hits.empty() ? nullptr : hits.front();
}

// Of the front-most areas under the point, the one whose centre is nearest takes the touch, so areas that
// overlap at their edges share the ground between them fairly.
Collider2D* Physics::TouchTarget(Vector2 worldPoint) const {
    auto hits = OverlapPointAll(worldPoint);
    Collider2D* best = nullptr;
    float bestDistance = 0;
    for (Collider2D* hit : hits) {
        // Hits are sorted by z, so the first different depth ends the front group. Within it,
        // centres 0.4 and 0.3 away give the touch to the second; an exact tie keeps the earlier
        // one.
        if (best && hit->transform().Position().z != best->transform().Position().z) {
            break;
        }
        float distance = (hit->Center() - worldPoint).Magnitude();
        if (!best || distance < bestDistance) {
            best = hit;
            bestDistance = distance;
        }
    }
    // The 3D world is asked only when no 2D collider lies under the point, whatever their depths.
    return best ? best : OverlapPoint(worldPoint, ~0, PhysicsWorld::ThreeD);
}

bool Physics::Tap(Vector2 worldPoint) {
    Collider2D* hit = TouchTarget(worldPoint);
    if (!hit) {
        return false;
    }
    Ref<GameObject> object(hit->gameObject);
    const auto& components = hit->gameObject->Components();
    // The object is tested before its component list is read, since a tap hook may destroy it and
    // the list with it.
    for (size_t i = 0; object && i < components.size(); ++i) {
        if (components[i]->IsActiveAndEnabled()) {
            components[i]->OnTap();
        }
    }
    return true;
}

std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> Physics::OverlappingPairs() {
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pairs;
    // Every pair has a trigger in it: without one (a route level's touch areas) no box need be measured.
    bool anyTrigger = false;
    for (const Collider2D* c : colliders_) {
        if (c->isTrigger && c->IsActiveAndEnabled()) {
            anyTrigger = true;
            break;
        }
    }
    // An empty result still matters to the caller: pairs that touched in the last step then get
    // their exits.
    if (!anyTrigger) {
        return pairs;
    }
    live_.clear();
    for (Collider2D* c : colliders_) {
        if (c->IsActiveAndEnabled()) {
            live_.push_back(c);
        }
    }
    boxes_.clear();
    // One box is pushed for each live collider in the same order, so an index into the boxes also
    // names the collider.
    for (Collider2D* c : live_) {
        Vector2 center = c->Center(), half = c->HalfExtents();
        auto [ax, ay] = c->Axes();
        // The upright box around the (possibly turned) collider, a little wider, so that rounding never
        // hides a pair the exact test below would accept.
        Vector2 reach{half.x * std::abs(ax.x) + half.y * std::abs(ay.x) + kBroadMargin,
                      half.x * std::abs(ax.y) + half.y * std::abs(ay.y) + kBroadMargin};
        boxes_.push_back({center - reach, center + reach, int(c->world), c->isTrigger});
    }
    for (auto [i, j] : OverlappingTriggerPairs(boxes_)) {
        // The rough boxes are wider than the colliders, and around a turned one they include empty
        // corners, so each candidate needs the exact test.
        if (live_[i]->Overlaps(*live_[j])) {
            pairs.emplace_back(live_[i], live_[j]);
        }
    }
    return pairs;
}

void Physics::StepTriggers() {
    auto now = OverlappingPairs();
    using Key = std::pair<const Collider2D*, const Collider2D*>;
    // Orders the two addresses so that a pair has one key whichever side comes first; a collider
    // disabled and enabled again moves to the end of the list, which can swap the sides.
    auto keyOf = [](const auto& pair) {
        const Collider2D* a = pair.first.Get();
        const Collider2D* b = pair.second.Get();
        return a < b ? Key{a, b} : Key{b, a};
    };
    // Sorted lists of both sides of each pair, for telling enter from stay and finding the exits.
    auto keysOf = [&](const auto& pairs) {
        std::vector<Key> keys;
        keys.reserve(pairs.size());
        for (const auto& pair : pairs) {
            // A pair with a destroyed side gets no key, and the loops below skip it too, so the
            // survivor hears no exit.
            if (pair.first && pair.second) {
                keys.push_back(keyOf(pair));
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // Both key lists are built before any hook runs, so what hooks do cannot change which pairs
    // count as entering, staying or leaving.
    std::vector<Key> nowKeys = keysOf(now), touchingKeys = keysOf(touching_);
    auto has = [](const std::vector<Key>& keys, const Key& key) {
        return std::binary_search(keys.begin(), keys.end(), key);
    };
    // Exits go out before enters and stays. A disabled collider is missing from the new pairs, so
    // its partner's object still hears the exit, as do behaviours still enabled on its own object.
    for (auto& pair : touching_) {
        if (pair.first && pair.second && !has(nowKeys, keyOf(pair))) {
            Send(*pair.first, *pair.second, &Behaviour::OnTriggerExit2D, &Behaviour::OnTriggerExit);
            if (pair.first && pair.second) {
                Send(*pair.second, *pair.first, &Behaviour::OnTriggerExit2D, &Behaviour::OnTriggerExit);
            }
        }
    }
    for (auto& pair : now) {
        if (!pair.first || !pair.second) {
            continue;
        }
        bool stay = has(touchingKeys, keyOf(pair));
        Hook hook2D = stay ? &Behaviour::OnTriggerStay2D : &Behaviour::OnTriggerEnter2D;
        Hook hook3D = stay ? &Behaviour::OnTriggerStay : &Behaviour::OnTriggerEnter;
        Send(*pair.first, *pair.second, hook2D, hook3D);
        // The first side's hooks may have destroyed either collider, so both are tested before the
        // second side is told.
        if (pair.first && pair.second) {
            Send(*pair.second, *pair.first, hook2D, hook3D);
        }
    }
    // Replaced only after the hooks, as the exit loop walks the old pairs while they run.
    touching_ = std::move(now);
}

}  // namespace zx
