#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace zx {
namespace {

bool InLayers(const Collider2D& c, int layerMask) {
    return (layerMask & (1 << c.gameObject->layer)) != 0;
}

using Hook = void (Behaviour::*)(Collider2D&);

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
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.emplace_back(&collider);
    }
}

void Physics::Remove(Collider2D& collider) {
    std::erase_if(colliders_, [&](const Ref<Collider2D>& c) { return !c || c.Get() == &collider; });
}

std::vector<Collider2D*> Physics::OverlapPointAll(Vector2 point, int layerMask, PhysicsWorld world) const {
    std::vector<Collider2D*> hits;
    for (const auto& ref : colliders_) {
        Collider2D* c = ref.Get();
        if (c && c->world == world && c->IsActiveAndEnabled() && InLayers(*c, layerMask) &&
            c->Contains(point)) {
            hits.push_back(c);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        return a->transform().Position().z < b->transform().Position().z;
    });
    return hits;
}

Collider2D* Physics::OverlapPoint(Vector2 point, int layerMask, PhysicsWorld world) const {
    auto hits = OverlapPointAll(point, layerMask, world);
    return hits.empty() ? nullptr : hits.front();
}

// Of the front-most areas under the point, the one whose centre is nearest takes the tap, so areas that
// overlap at their edges share the ground between them fairly.
Collider2D* Physics::TapTarget(Vector2 worldPoint) const {
    auto hits = OverlapPointAll(worldPoint);
    Collider2D* best = nullptr;
    float bestDistance = 0;
    for (Collider2D* hit : hits) {
        if (best && hit->transform().Position().z != best->transform().Position().z) {
            break;
        }
        float distance = (hit->Center() - worldPoint).Magnitude();
        if (!best || distance < bestDistance) {
            best = hit;
            bestDistance = distance;
        }
    }
    return best;
}

bool Physics::Tap(Vector2 worldPoint) {
    Collider2D* hit = TapTarget(worldPoint);
    if (!hit) {
        hit = OverlapPoint(worldPoint, ~0, PhysicsWorld::ThreeD);
    }
    if (!hit) {
        return false;
    }
    Ref<GameObject> object(hit->gameObject);
    const auto& components = hit->gameObject->Components();
    for (size_t i = 0; object && i < components.size(); ++i) {
        if (components[i]->IsActiveAndEnabled()) {
            components[i]->OnTap();
        }
    }
    return true;
}

void Physics::StepTriggers() {
    std::erase_if(colliders_, [](const Ref<Collider2D>& c) { return !c; });
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> now;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider2D* a = colliders_[i].Get();
            Collider2D* b = colliders_[j].Get();
            if (a->world == b->world && (a->isTrigger || b->isTrigger) && a->IsActiveAndEnabled() &&
                b->IsActiveAndEnabled() && a->Overlaps(*b)) {
                now.emplace_back(a, b);
            }
        }
    }
    auto samePair = [](const auto& p, const auto& q) {
        return (p.first == q.first.Get() && p.second == q.second.Get()) ||
               (p.first == q.second.Get() && p.second == q.first.Get());
    };
    auto contains = [&](const auto& list, const auto& pair) {
        return std::any_of(list.begin(), list.end(), [&](const auto& p) { return samePair(p, pair); });
    };
    for (auto& pair : touching_) {
        if (pair.first && pair.second && !contains(now, pair)) {
            Send(*pair.first, *pair.second, &Behaviour::OnTriggerExit2D, &Behaviour::OnTriggerExit);
            if (pair.first && pair.second) {
                Send(*pair.second, *pair.first, &Behaviour::OnTriggerExit2D, &Behaviour::OnTriggerExit);
            }
        }
    }
    for (auto& pair : now) {
        bool stay = contains(touching_, pair);
        Hook hook2D = stay ? &Behaviour::OnTriggerStay2D : &Behaviour::OnTriggerEnter2D;
        Hook hook3D = stay ? &Behaviour::OnTriggerStay : &Behaviour::OnTriggerEnter;
        if (pair.first && pair.second) {
            Send(*pair.first, *pair.second, hook2D, hook3D);
        }
        if (pair.first && pair.second) {
            Send(*pair.second, *pair.first, hook2D, hook3D);
        }
    }
    touching_ = std::move(now);
}

}  // namespace zx
