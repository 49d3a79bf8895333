/*
 * Tracks the player's army on one board, from the first chosen button to the choice of fight.
 * Start adds up what the board offers, UpdateArmy applies each change, and CheckCompleteGame
 * compares the two armies and hands over to BoardView. armyUser holds the true value at once,
 * while the label, bar and hero only catch up with it. The labels and pictures belong to
 * BoardView, so work on them is skipped when no view exists.
 */
#include "game/board/BoardButtonGroup.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardView.h"
#include "game/common/Saturating.h"
#include "game/progress/GameManager.h"

namespace zx {

BoardButtonGroup* BoardButtonGroup::Ins = nullptr;

namespace {

constexpr const char* kTutorialInvoke = "PlayTut";
constexpr double kTutorialRepeat = 2;
constexpr float kHandBelow = -50;
constexpr double kHandMoveSeconds = 1;
constexpr double kHandFadeSeconds = 0.5;
constexpr float kPulseScale = 1.1f;
constexpr double kPulseStepSeconds = 0.05;
constexpr int kPulseSteps = 4;
constexpr double kFillSeconds = 0.2;
constexpr double kCountStepSeconds = 0.01;
// The hero grows by this share of his scale when the path holds the whole army of the board.
constexpr float kHeroGrowth = 0.2f;

void SetLabel(const Ref<Text>& label, int value) {
    if (label) {
        label->text = std::to_string(value);
    }
}

// Up to 1.1 and back twice, each step starting when the one before ends.
void Pulse(Ref<GameObject> group, int step) {
    if (!group || step >= kPulseSteps) {
        return;
    }
    // Steps 0 and 2 grow, 1 and 3 shrink. kPulseSteps must stay even for the group to end at its
    // normal size. All four steps take 4 x 0.05 = 0.2 s, as long as the bar's fill.
    float to = step % 2 == 0 ? kPulseScale : 1.0f;
    DOScale(group->transform, Vector3(to, to, 1), kPulseStepSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([group, step] { Pulse(group, step + 1); });
}

}  // namespace

// The bar fills with the share of the board's army collected; the mark shows how far it must go to beat
// the boss, with the boss's number under it.
void BoardButtonGroup::MarkBoss(BoardView& view) const {
    Image* mark = view.markBoss.Get();
    Image* bar = view.progressUser.Get();
    if (!mark || !bar) {
        return;
    }
    // With a boss of 30 and 120 to take, the share is 0.25 and x is a quarter of the bar's width
    // left of its middle. With nothing to take, the mark goes to the right end.
    float share = totalCanTake > 0 ? static_cast<float>(armyBoss) / static_cast<float>(totalCanTake) : 1;
    float x = (std::clamp(share, 0.0f, 1.0f) - 0.5f) * bar->size.x;
    mark->gameObject->transform.localPosition = {x, bar->gameObject->transform.localPosition.y, 0};
    if (GameObject* number = mark->gameObject->Find("MarkBossNumber")) {
        if (auto* text = number->GetComponent<Text>()) {
            text->text = std::to_string(armyBoss);
        }
    }
}

void BoardButtonGroup::Awake() {
    Ins = this;
}

void BoardButtonGroup::OnDestroy() {
    // A replaced board may be destroyed after the new one's Awake has set Ins, which must then
    // stay.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void BoardButtonGroup::Start() {
    isComplete = false;
    // Summed in 64 bits, so the total cannot overflow before it is saturated. Negative buttons
    // lower it.
    int64_t total = 0;
    for (const Ref<BoardButton>& button : buttons) {
        if (button && button->type == TypeBtn::User) {
            total += button->numArmy;
        }
    }
    totalCanTake = SaturateToInt(total);
    armyUser = 0;
    if (BoardView* view = BoardView::Ins) {
        SetLabel(view->txtArmyBoss, armyBoss);
        SetLabel(view->txtArmyUser, 0);
        MarkBoss(*view);
    }
    if (level == kTutorialLevel) {
        PlayTut();
        // The first repeat comes after 2 s, hence the direct call before it. One round takes 1 +
        // 0.5 s and so ends before the next begins.
        InvokeRepeating(kTutorialInvoke, BindWeak(this, &BoardButtonGroup::PlayTut), kTutorialRepeat,
                        kTutorialRepeat);
    }
}

void BoardButtonGroup::PlayTut() {
    Image* hand = tutMode3.Get();
    if (!hand || buttons.size() < 3 || !buttons[0] || !buttons[2]) {
        return;
    }
    // Undoes the fade to alpha 0 that ended the previous round.
    hand->color = Color::White();
    Vector3 below{0, kHandBelow, 0};
    hand->transform().localPosition = buttons[0]->transform().localPosition + below;
    Ref<Image> ref(hand);
    DOLocalMove(hand->transform(), buttons[2]->transform().localPosition + below, kHandMoveSeconds)
        .OnComplete([ref] {
            if (ref) {
                DOFade(*ref, 0, kHandFadeSeconds);
            }
        });
}

void BoardButtonGroup::StopTutorial() {
    CancelInvoke(kTutorialInvoke);
    if (Image* hand = tutMode3.Get()) {
        DOKill(hand->gameObject);
        hand->color.a = 0;
    }
}

void BoardButtonGroup::UpdateArmy(int num) {
    if (level == kTutorialLevel) {
        StopTutorial();
    }
    int old = armyUser;
    armyUser = old + num;
    // Only the newest count may write the label. Going from 10 by 5, armyUser is 15 already while
    // the label still counts 11 to 15.
    StopCoroutine(armyRoutine_);
    armyRoutine_ = StartCoroutine(UpdateArmyRoutine(old, num));
    BoardView* view = BoardView::Ins;
    SkeletonAnimation* hero = view ? view->user.Get() : nullptr;
    if (hero && totalCanTake > 0) {
        Vector3& scale = hero->transform().localScale;
        // An amount added to the scale, not a factor: with 100 to take, a button of 25 adds 0.05
        // and one of -25 takes 0.05 off again.
        float grow = kHeroGrowth / float(totalCanTake) * float(num);
        scale = {scale.x + grow, scale.y + grow, 0};
    }
}

Co BoardButtonGroup::UpdateArmyRoutine(int old, int num) {
    BoardView* view = BoardView::Ins;
    // Held as a Ref because it is used after each wait; the raw view pointer is used only before
    // the first one.
    Ref<Text> label = view ? view->txtArmyUser : Ref<Text>();
    if (view) {
        if (GameObject* group = view->groupProgress.Get()) {
            DOKill(group);
            // A pulse cut off halfway would otherwise leave the group enlarged.
            group->transform.localScale = Vector3::One();
            Pulse(group, 0);
        }
        if (Image* bar = view->progressUser.Get()) {
            DOKill(bar);
            float share = totalCanTake > 0 ? float(armyUser) / float(totalCanTake) : 0.0f;
            DOFillAmount(*bar, share, kFillSeconds);
        }
    }
    int step = num < 0 ? -1 : 1;
    // Widened before the sign changes, since the negated smallest int does not fit an int.
    int64_t count = num < 0 ? -int64_t(num) : int64_t(num);
    for (int64_t i = 0; i < count; ++i) {
        old += step;
        SetLabel(label, old);
        co_await Wait(kCountStepSeconds);
    }
}

void BoardButtonGroup::ShowArmyNow() {
    StopCoroutine(armyRoutine_);
    armyRoutine_ = 0;
    if (BoardView* view = BoardView::Ins) {
        SetLabel(view->txtArmyUser, armyUser);
    }
}

void BoardButtonGroup::CheckCompleteGame() {
    isComplete = true;
    BoardView* view = BoardView::Ins;
    if (!view) {
        return;
    }
    // A draw is a defeat: 30 against 30 goes to ShowFightLose.
    if (armyBoss < armyUser) {
        view->ShowFightWin();
    } else {
        view->ShowFightLose();
    }
}

bool BoardButtonGroup::OnPath(const BoardButton& button) const {
    return std::any_of(lstBtnCharChoose.begin(), lstBtnCharChoose.end(),
                       [&button](const Ref<BoardButton>& b) { return b.Get() == &button; });
}

int BoardButtonGroup::IndexOf(const BoardButton& button) const {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Get() == &button) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace zx
