// The hero's moves: the arrows on the roads he may take, a tap on a point, and his walk there.
#include "game/route/RoutePoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Engine.h"
#include "game/common/AnimSlot.h"
#include "game/common/Character.h"
#include "game/progress/SoundIds.h"
#include "game/route/LevelController.h"
#include "game/route/RouteActions.h"

namespace zx {
namespace {

// Where a road's arrow stands, in world units from the hero's point: above his number box on a road up
// the map, and never closer to the next point than the half-length of the arrow and a little more.
constexpr float kArrowAlongRoad = 1.6f;
// A tap on a point out of reach: a dull bump, a shake of its unit big and long enough to be seen at a
// glance, and the arrows where the hero can go swelling once to show the way.
constexpr int kRefusedTapSound = 14;
constexpr float kShakeStep = 0.18f;
constexpr double kShakeSeconds = 0.055;
constexpr int kShakeLoops = 8;
constexpr float kArrowSwell = 1.4f;
constexpr double kArrowSwellSeconds = 0.15;
constexpr float kArrowShortOfNext = 0.5f;
// 2.5 world units per second.
constexpr float kWalkSecondsPerUnit = 0.4f;

// The hero's number box around his point, with room for the arrow's art: an arrow whose centre falls in it
// would sit on his head under his number.
constexpr float kBadgeClearX = 0.62f;
constexpr float kBadgeClearBottom = 0.55f;
constexpr float kBadgeClearTop = 1.55f;
constexpr float kBadgeCentreY = 1.05f;
constexpr float kArrowAside = 0.8f;

bool UnderTheHerosNumber(Vector2 at) {
    return std::abs(at.x) < kBadgeClearX && at.y > kBadgeClearBottom && at.y < kBadgeClearTop;
}

// Where the arrow's art stands in the arrow's own frame (+y along the road): ahead on the road, or, on a
// road too short to pass the hero's number, beside the road on the side away from it.
Vector3 ArrowPlace(Vector2 along, float length) {
    float ahead = std::min(length - kArrowShortOfNext, kArrowAlongRoad);
    if (!UnderTheHerosNumber(along * ahead)) {
        return {0, ahead, 0};
    }
    Vector2 right{along.y, -along.x};
    Vector2 badge{0, kBadgeCentreY};
    float side = (along * ahead + right * kArrowAside - badge).Magnitude() >=
                         (along * ahead - right * kArrowAside - badge).Magnitude()
                     ? 1.0f
                     : -1.0f;
    return {side * kArrowAside, ahead, 0};
}

}  // namespace

using namespace route;

void RoutePoint::CheckArrowUser() {
    lstArrow.clear();
    LevelController* level = LevelController::Ins;
    if (type == TypePoint::User && level) {
        Vector3 from = transform().Position();
        for (const Ref<RoutePoint>& ref : lstPointConnect) {
            RoutePoint* next = ref.Get();
            if (!next || next->userPassed || next->type == TypePoint::None) {
                continue;
            }
            GameObject* arrow = Instantiate(level->prefabArrow);
            if (!arrow) {
                continue;
            }
            Vector3 d = next->transform().Position() - from;
            float length = d.XY().Magnitude();
            Vector2 unit = length > 0 ? Vector2(d.x / length, d.y / length) : Vector2();
            arrow->transform.SetPosition(transform().localPosition);
            // The art stands ahead of the point, past the hero's number and short of the next unit's feet.
            if (arrow->ChildCount() > 0) {
                arrow->Child(0)->transform.localPosition = ArrowPlace(unit, length);
            }
            arrow->transform.SetRotationZ(std::atan2(unit.y, unit.x) * 57.29578f - 90);
            arrow->SetParent(gameObject, true);
            lstArrow.emplace_back(arrow);
        }
    }
    if (lstArrow.empty() || type != TypePoint::User) {
        StartCoroutine(LoseRoutine());
    }
}

void RoutePoint::ClearArrow() {
    for (const Ref<GameObject>& arrow : lstArrow) {
        SetShown(arrow, false);
    }
}

void RoutePoint::OnTap() {
    if (userPassed || hasUser) {
        return;
    }
    RoutePoint* from = nullptr;
    for (const Ref<RoutePoint>& ref : lstPointConnect) {
        if (ref && ref->hasUser) {
            from = ref.Get();
            break;
        }
    }
    LevelController* level = LevelController::Ins;
    if (!level || !level->user) {
        return;
    }
    if (!from) {
        // Out of reach from where the hero stands: say so rather than do nothing.
        if (!level->user->isUserMove) {
            RefuseTap();
        }
        return;
    }
    if (from->settling_) {
        from->keptTap_ = Ref<RoutePoint>(this);
        PlaySound(SoundId::kClick);
        return;
    }
    from->SetUserPassed();
    from->ClearArrow();
    level->TurnOffColliderPoint();
    from->hasUser = false;
    UserComeHere();
    if (LevelController::CurrentLevelNumber() == 1) {
        if (type == TypePoint::Boss) {
            level->ShowTutorial(1, false);
        } else if (type == TypePoint::MEnemy) {
            level->ShowTutorial(0, false);
        }
    }
}

void RoutePoint::RefuseTap() {
    PlaySound(kRefusedTapSound);
    if (LevelController* level = LevelController::Ins) {
        for (const Ref<RoutePoint>& point : level->lstPointAll) {
            if (point && point->hasUser) {
                point->SwellArrows();
            }
        }
    }
    Character* unit = charPoint.Get();
    if (!unit) {
        return;
    }
    Transform& at = unit->transform();
    DOKill(unit->gameObject, true);
    float x = at.localPosition.x;
    Ref<Character> shaken(unit);
    DOLocalMoveX(at, x + kShakeStep, kShakeSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(kShakeLoops, LoopType::Yoyo)
        .OnComplete([shaken, x] {
            if (Character* done = shaken.Get()) {
                done->transform().localPosition.x = x;
            }
        });
}

void RoutePoint::BeginSettling() {
    settling_ = true;
    hasUser = true;
    if (LevelController::Ins) {
        LevelController::Ins->TurnOnColliderPoint();
    }
}

void RoutePoint::EndSettling() {
    settling_ = false;
    Ref<RoutePoint> next = std::exchange(keptTap_, {});
    if (next && hasUser && !next->userPassed) {
        next->OnTap();
    }
}

void RoutePoint::SwellArrows() {
    for (const Ref<GameObject>& arrow : lstArrow) {
        GameObject* shown = arrow.Get();
        if (!shown || !shown->activeSelf()) {
            continue;
        }
        DOKill(shown, true);
        shown->transform.localScale = Vector3::One();
        DOScale(shown->transform, Vector3{kArrowSwell, kArrowSwell, 1}, kArrowSwellSeconds)
            .SetEase(Ease::OutQuad)
            .SetLoops(2, LoopType::Yoyo);
    }
}

void RoutePoint::SetUserPassed() {
    userPassed = true;
    SetShown(passedObj, true);
    type = TypePoint::User;
    hasUser = true;
    SetFlag();
    if (LevelController::Ins) {
        LevelController::Ins->TurnOnColliderPoint();
    }
}

void RoutePoint::UserComeHere() {
    Character* hero = Hero();
    if (!hero) {
        return;
    }
    Character* unit = charPoint.Get();
    float hx = hero->transform().Position().x;
    float tx = unit ? unit->transform().Position().x : transform().Position().x;
    hero->SetFacing(!(hx < tx));
    if (unit && unit->anim) {
        unit->SetFacing(hx < tx);
    }
    PlayAnimCharIdle();
    hero->PlayAnimHero(AnimSlot::kWalk, true);
    hero->isUserMove = true;
    hero->MoveChild(lstPosPoint, transform().localPosition.x, charPoint);

    Vector3 start = hero->transform().localPosition;
    Vector3 end = transform().localPosition;
    float distance = Vector2::Distance(start.XY(), end.XY());
    // z is the depth the hero will have there, so the walk does not fight the depth sorting.
    end.z = start.z + (end.y - start.y) / 100.0f;
    Ref<RoutePoint> self(this);
    Ref<Character> walker(hero);
    DOLocalMove(hero->transform(), end, distance * kWalkSecondsPerUnit)
        .SetEase(Ease::Linear)
        .OnComplete([self, walker] {
            if (Character* h = walker.Get()) {
                h->isUserMove = false;
            }
            if (RoutePoint* point = self.Get()) {
                point->CallBackUserMoveDone();
            }
        });
}

void RoutePoint::CallBackUserMoveDone() {
    Log::Info("MoveDone");
    switch (type) {
        case TypePoint::MEnemy:
            StartCoroutine(UserVsMenemy());
            break;
        case TypePoint::Boss:
        case TypePoint::Boss2:
        case TypePoint::Boss3:
            StartCoroutine(UserVsBoss());
            break;
        case TypePoint::Prisoner:
        case TypePoint::Prisoner2:
        case TypePoint::Prisoner3:
            StartCoroutine(UserVsPrisoner());
            break;
        case TypePoint::ItemX2:
            StartCoroutine(UserGetItemx2());
            break;
        case TypePoint::Trap:
            StartCoroutine(UserTrapped());
            break;
        default:
            break;
    }
}

}  // namespace zx
