/*
 * Lets a path of neighbouring buttons be drawn by pressing a start button and dragging over
 * others. The pointer handlers share the path through BoardButtonGroup, whose list keeps the
 * chosen buttons in order. A press opens the path, entering a button extends it or takes back the
 * last step, and a release either withdraws a lone start or has the group check the result. A
 * joining button hands the group its army as a positive amount and a leaving one as a negative,
 * and joining also sends an effect flying to the army text.
 */
#include "game/board/BoardButton.h"

#include <cmath>

#include "core/Random.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardView.h"
#include "game/common/ArcPath.h"
#include "game/common/CanvasScale.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"

namespace zx {
namespace {

constexpr float kSoldierScale = 0.3f;
// The arc's radius is 5 world units; the effect flies in canvas units.
constexpr float kArmyArcRadius = 5 * kCanvasUnitsPerWorldUnit;
constexpr float kArmyFlightSeconds = 0.5f;

// A press on a button no path can start from: a dull bump, a shake of the button, and the start buttons
// swelling once to show where a path begins.
constexpr int kRefusedSound = 14;
constexpr float kShakeStep = 14;
constexpr double kShakeSeconds = 0.05;
// Even on purpose: under Yoyo every second leg goes back, so six legs of 0.05 s end where they
// began after 0.3 s, as long as the two 0.15 s legs of the swell.
constexpr int kShakeLoops = 6;
constexpr float kStartSwell = 1.25f;
constexpr double kStartSwellSeconds = 0.15;

void PlayStepSound() {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(SoundId::kBoardStep, 1.0f);
    }
}

}  // namespace

// Buttons must share a row or column to within kSameLine; a diagonal pair is refused whatever its
// distance. The positions passed in are local ones, so both buttons have to sit in the same parent
// space.
bool BoardButton::AreNeighbours(Vector3 a, Vector3 b) {
    float gap = 0;
    if (std::fabs(a.x - b.x) < kSameLine) {
        gap = std::fabs(a.y - b.y);
    } else if (std::fabs(a.y - b.y) < kSameLine) {
        gap = std::fabs(a.x - b.x);
    } else {
        return false;
    }
    return gap <= kNeighbourGap;
}

void BoardButton::LoadInfoBtn() {
    if (GameObject* figure = userObj.Get()) {
        figure->transform.localScale = {kSoldierScale, kSoldierScale, 0};
    }
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (Image* decor = decorObj.Get(); decor && group) {
        decor->sprite = Random::Range(0, 2) == 0 ? group->decor1 : group->decor2;
    }
    GameObject* decorObject = decorObj ? decorObj->gameObject : nullptr;
    if (type == TypeBtn::User) {
        if (decorObject) {
            decorObject->SetActive(false);
        }
        if (userObj) {
            userObj->SetActive(true);
        }
    } else if (type == TypeBtn::Decor) {
        if (decorObject) {
            decorObject->SetActive(true);
        }
        if (userObj) {
            userObj->SetActive(false);
        }
        // Child throws on an index out of range, hence the count test first.
        if (gameObject->ChildCount() > 2) {
            gameObject->Child(2)->SetActive(false);
        }
    }
    if (txtArmy) {
        txtArmy->text = std::to_string(numArmy);
    }
    SetBackground(RestingSprite());
}

void BoardButton::SetBackground(const std::string& sprite) {
    if (imgBtn) {
        imgBtn->sprite = sprite;
    }
}

void BoardButton::PointerDown() {
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (!group || group->isComplete || group->OnPath(*this)) {
        return;
    }
    // Comes after the OnPath test, so pressing a button already chosen does nothing instead of
    // being refused.
    if (type == TypeBtn::Decor || !isStart) {
        RefuseStart(*group);
        return;
    }
    SetBackground(spriteTouch);
    isChoose = true;
    group->isChecking = true;
    group->lstBtnCharChoose.emplace_back(this);
    group->UpdateArmy(numArmy);
    LaunchArmyEffect();
    PlayStepSound();
}

void BoardButton::PointerEnter() {
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (!group || group->isComplete || !group->isChecking || type == TypeBtn::Decor ||
        group->lstBtnCharChoose.empty()) {
        return;
    }
    auto& path = group->lstBtnCharChoose;
    if (group->OnPath(*this)) {
        // With a path A, B, C, entering B drops C, while entering A or C changes nothing. The size
        // test must come first, as size() - 2 would wrap round on a path of one.
        if (path.size() < 2 || path[path.size() - 2].Get() != this) {
            return;
        }
        // Back onto the one before the last: the last step is taken back.
        PlayStepSound();
        BoardButton* last = path.back().Get();
        path.pop_back();
        if (last) {
            // Its own resting picture, so a start button crossed on the way still looks like one.
            last->SetBackground(last->RestingSprite());
            last->isChoose = false;
            group->UpdateArmy(-last->numArmy);
        }
        return;
    }
    BoardButton* last = path.back().Get();
    if (!last || !AreNeighbours(transform().localPosition, last->transform().localPosition)) {
        return;
    }
    Join();
}

// Checks nothing itself: the caller must have made sure that the group exists, a path is open and
// this button borders its last one.
void BoardButton::Join() {
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    SetBackground(spriteTouch);
    isChoose = true;
    group->lstBtnCharChoose.emplace_back(this);
    PlayStepSound();
    group->UpdateArmy(numArmy);
    LaunchArmyEffect();
}

void BoardButton::PointerUp() {
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (!group || group->isComplete || type == TypeBtn::Decor || !isStart) {
        return;
    }
    auto& path = group->lstBtnCharChoose;
    if (path.empty()) {
        return;
    }
    if (path.back().Get() == this) {
        // Only the start button was chosen: the press is taken back.
        SetBackground(spriteStart);
        isChoose = false;
        group->isChecking = false;
        group->UpdateArmy(-numArmy);
        path.pop_back();
        return;
    }
    // The path and isChecking are left as they are here; what becomes of them is up to the group.
    group->CheckCompleteGame();
}

void BoardButton::RefuseStart(BoardButtonGroup& group) {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(kRefusedSound, 1.0f);
    }
    Transform& at = transform();
    // Must precede the reading of x, which is both the base of the shake and the value put back at
    // its end; an x read in mid-shake would leave the button displaced.
    DOKill(gameObject, true);
    float x = at.localPosition.x;
    Ref<GameObject> shaken(gameObject);
    DOLocalMoveX(at, x + kShakeStep, kShakeSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(kShakeLoops, LoopType::Yoyo)
        .OnComplete([shaken, x] {
            if (shaken) {
                shaken->transform.localPosition.x = x;
            }
        });
    for (const Ref<BoardButton>& ref : group.buttons) {
        BoardButton* start = ref.Get();
        if (!start || !start->isStart || start->type == TypeBtn::Decor || start == this) {
            continue;
        }
        DOKill(start->gameObject, true);
        start->transform().localScale = Vector3::One();
        DOScale(start->transform(), Vector3{kStartSwell, kStartSwell, 1}, kStartSwellSeconds)
            .SetEase(Ease::OutQuad)
            .SetLoops(2, LoopType::Yoyo);
    }
}

// For show alone: callers have already updated the army, so leaving early when something is
// missing loses no count.
void BoardButton::LaunchArmyEffect() {
    GameManager* manager = GameManager::Ins;
    BoardView* view = BoardView::Ins;
    if (!manager || !manager->effArmy || !view || !view->txtArmyUser) {
        return;
    }
    GameObject* effect = Instantiate(manager->effArmy, gameObject);
    if (!effect) {
        return;
    }
    effect->transform.SetPosition(transform().Position());
    float radius = Random::Range(0, 2) == 0 ? kArmyArcRadius : -kArmyArcRadius;
    Vector2 start = effect->transform.Position().XY();
    // Read once at launch, so the flight does not follow the text if it moves.
    Vector2 end = view->txtArmyUser->transform().Position().XY();
    StartCoroutine(FollowArcEff(effect, start, end, radius, kArmyFlightSeconds, {}));
}

// The body first runs when resumed, after the call has returned, so the arguments are taken by
// value. The mover is a weak handle looked up again each frame, and the flight ends quietly if it
// is gone.
Co BoardButton::FollowArcEff(Ref<GameObject> mover, Vector2 start, Vector2 end, float radius, float duration,
                             std::function<void()> callback) {
    ArcPath arc = ArcPath::Make(start, end, radius);
    float progress = 0;
    for (bool first = true;; first = false) {
        GameObject* object = mover.Get();
        if (!object) {
            co_return;
        }
        if (!first && progress >= 1) {
            object->transform.SetPosition({end.x, end.y, 0});
            Destroy(object);
            if (callback) {
                callback();
            }
            co_return;
        }
        Vector2 at = arc.PointAt(progress);
        object->transform.SetPosition({at.x, at.y, 0});
        // Adds the frame's share of the flight: at 0.125 s a frame and a duration of 0.5, the
        // points are 0, 0.25, 0.5 and 0.75, and the fifth pass lands on the exact end. A duration
        // of zero or less shows the start for one frame, then lands.
        progress = duration > 0 ? progress + float(Time::deltaTime) / duration : 1;
        co_await NextFrame();
    }
}

}  // namespace zx
