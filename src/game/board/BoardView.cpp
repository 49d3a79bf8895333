/*
 * Puts a board on the screen, sets the fighters in place, and plays the fight once the board's
 * group has compared the armies. Both outcomes share FightOpening, then play their own clips and
 * raise the result on GameManager at kFightSeconds. The timed steps are coroutines measured from
 * one start time, while walks and camera moves are tweens running beside them. LoadInfoMap stops
 * the coroutines before it changes boards, so a fight cannot outlive its board. Update keeps the
 * army numbers over the fighters' heads while the camera moves.
 */
#include "game/board/BoardView.h"

#include <algorithm>
#include <cstdint>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/board/BoardButtonGroup.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"

namespace zx {

BoardView* BoardView::Ins = nullptr;

namespace {

constexpr float kFightCameraSize = 4;
constexpr double kCloseInSeconds = 2;
constexpr float kStepToFight = 0.5f;
constexpr double kStepSeconds = 1;
// Seconds from the start of the fight at which each later step begins.
constexpr double kCloseInAt = 1;
// The close-in begins at 1 s, the walk takes 1 s and the clash 2.5 s, so the numbers settle at
// about 4.5 s. Lengthening these by more than half a second would run them into the outcome.
constexpr double kOutcomeAt = 5;
// From the moment the fighters meet, the loser's number runs out and the winner's drops by as much.
constexpr double kClashSeconds = 2.5;
constexpr int kClashSteps = 25;

const char* const kCombo[] = {"attack 1", "attack 2", "attack 3", "attack 1", "attack 2", "attack 3"};
constexpr int kComboLength = sizeof(kCombo) / sizeof(kCombo[0]);

// Waits until `at` seconds after `start` on the game clock, so the steps keep to the table's times
// whatever the frame length.
Co WaitUntilTime(double start, double at) {
    // A fight started at 10 s with a step at 5 waits 3 s when the clock shows 12. A step already
    // due begins at once, so one long frame does not delay the later steps.
    double left = start + at - Time::time;
    if (left > 0) {
        co_await Wait(left);
    }
}

}  // namespace

void BoardView::Awake() {
    Ins = this;
    if (GameManager::Ins) {
        GameManager::Ins->boardLoader = BindWeak(this, &BoardView::LoadInfoMap);
    }
}

void BoardView::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

void BoardView::LoadInfoMap(int id) {
    level_ = id;
    // FightWin and FightLose read level_ only when they raise the result, so one still running
    // would report under the new id.
    StopAllCoroutines();
    fighting_ = false;
    if (effFight) {
        effFight->gameObject->SetActive(false);
    }
    if (txtArmyUserFight) {
        txtArmyUserFight->gameObject->SetActive(false);
    }
    if (SoundController::Ins) {
        SoundController::Ins->PlayMusic(MusicId::kLevel, 1.0f, true);
    }
    if (progressUser) {
        // Killed first, because a fill still running would write over the zero.
        DOKill(progressUser.Get());
        progressUser->fillAmount = 0;
    }
    if (GameObject* old = lvPlaying.Get()) {
        // Inactive at once, so its presses and sequences end now and not at the end of the frame.
        old->SetActive(false);
        // The old group's own OnDestroy comes later. Clearing Ins here keeps it from naming the
        // dropped board, even if no new one loads.
        if (BoardButtonGroup::Ins && BoardButtonGroup::Ins->gameObject == old) {
            BoardButtonGroup::Ins = nullptr;
        }
        Destroy(old);
        lvPlaying = nullptr;
    }
    PrefabRef board = Resources::LoadPrefab("Mode3/" + std::to_string(id));
    GameObject* copy = board ? Instantiate(board) : nullptr;
    // BoardFile::Load gives null for a faulty file. The old board is gone by then, lvPlaying stays
    // null and no level is registered.
    if (!copy) {
        return;
    }
    lvPlaying = copy;
    if (auto* group = copy->GetComponent<BoardButtonGroup>()) {
        // Must be set before the group's Start, which compares it with kTutorialLevel to decide
        // whether to show the hand.
        group->level = id;
    }
    if (GameManager::Ins) {
        GameManager::Ins->RegisterPlayedLevel({"board", nullptr, BindWeak(this, &BoardView::AbandonFight)});
    }
    copy->SetParent(gameObject, true);
    // Set after the parent, since both values are relative to it.
    copy->transform.localPosition = {0, kBoardY, 0};
    copy->transform.localScale = Vector3::One();
    if (mode3View) {
        mode3View->SetActive(true);
    }
    // The fighters go to their places first, because AnchorBossLabel measures the label's distance
    // from where the boss stands.
    SetViewGamePlay();
    AnchorBossLabel();
}

// Taken with the camera at rest, where the label was laid out over the boss's head.
void BoardView::AnchorBossLabel() {
    // Cleared first, so that an early return leaves Update idle instead of using the offset of an
    // earlier board.
    bossLabelAnchored_ = false;
    Text* label = txtArmyBoss.Get();
    if (!label || !boss) {
        return;
    }
    Vector2 canvas = label->gameObject->transform.localPosition.XY();
    Vector3 world = Engine::Get().MainCamera().ScreenToWorldPoint(EventSystem::CanvasToScreen(canvas));
    // A label at (2, 3) in the world over a boss at (2, 1) gives (0, 2), which Update adds to his
    // position each frame.
    bossLabelOffset_ = world - boss->transform().Position();
    bossLabelOffset_.z = 0;
    bossLabelAnchored_ = true;
}

void BoardView::Update() {
    Text* label = txtArmyBoss.Get();
    if (!bossLabelAnchored_ || !label || !boss) {
        return;
    }
    const Camera& camera = Engine::Get().MainCamera();
    Vector3 world = boss->transform().Position() + bossLabelOffset_;
    Vector2 canvas = EventSystem::ScreenToCanvas(camera.WorldToScreenPoint(world));
    label->gameObject->transform.localPosition = {canvas.x, canvas.y, 0};
    // The hero's number over his head as the boss's is over the boss's, by their sizes.
    Text* heroLabel = txtArmyUserFight.Get();
    float bossScale = boss->transform().localScale.y;
    if (heroLabel && user && heroLabel->gameObject->activeSelf() && bossScale > 0) {
        // Scales the boss's label height by the fighters' sizes: an offset of 1.5 with the hero at
        // 0.5 and the boss at 1 gives 0.75. The check above keeps a boss scale of 0 out of the
        // division.
        float above = bossLabelOffset_.y * user->transform().localScale.y / bossScale;
        Vector3 over = user->transform().Position() + Vector3{0, above, 0};
        Vector2 at = EventSystem::ScreenToCanvas(camera.WorldToScreenPoint(over));
        heroLabel->gameObject->transform.localPosition = {at.x, at.y, 0};
        if (txtArmyUser) {
            // Copied each frame, so the number over his head follows every change of the main
            // label.
            heroLabel->text = txtArmyUser->text;
        }
    }
}

void BoardView::SetViewGamePlay() {
    // A fight left them mid-walk or zoomed in; their moves must not carry on from the new places.
    for (const Ref<SkeletonAnimation>& fighter : {boss, user}) {
        if (fighter) {
            DOKill(fighter->gameObject);
        }
    }
    if (boss && posBoss) {
        boss->transform().SetPosition(posBoss->transform.Position());
    }
    if (user && posUser) {
        user->transform().SetPosition(posUser->transform.Position());
    }
    if (user) {
        // Takes back the growth that UpdateArmy added on the previous board.
        user->transform().localScale = {kHeroStartScale, kHeroStartScale, 0};
    }
    PlayAnimation(boss, 0, "idle", true);
    PlayAnimation(user, 0, "idle", true);
}

std::shared_ptr<TrackEntry> BoardView::PlayAnimation(const Ref<SkeletonAnimation>& anim, int trackIndex,
                                                     const std::string& clipName, bool IsLoop,
                                                     std::function<void()> OnComplete) {
    SkeletonAnimation* skeleton = anim.Get();
    if (!skeleton) {
        return nullptr;
    }
    std::shared_ptr<TrackEntry> entry = skeleton->SetAnimation(trackIndex, clipName, IsLoop);
    // Without a skeleton or an entry, OnComplete is not called, so a chain such as PlayCombo's
    // just stops.
    if (entry && OnComplete) {
        entry->Complete = [OnComplete = std::move(OnComplete)](TrackEntry&) { OnComplete(); };
    }
    return entry;
}

void BoardView::ShowFightWin() {
    fighting_ = true;
    StartCoroutine(FightWin());
}

void BoardView::ShowFightLose() {
    fighting_ = true;
    StartCoroutine(FightLose());
}

void BoardView::PlaySound(int id) const {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(id, 1.0f);
    }
}

// Runs the part common to both outcomes and returns at kOutcomeAt. The caller passes its own
// start, so its later waits count from the same moment.
Co BoardView::FightOpening(double start) {
    PlaySound(SoundId::kBossFight);
    PlayAnimation(user, 0, "win", false);
    if (ParticleBurst* burst = effFight.Get()) {
        burst->gameObject->SetActive(true);
        burst->Play();
    }
    co_await WaitUntilTime(start, kCloseInAt);
    if (Text* heroLabel = txtArmyUserFight.Get()) {
        // Filled in before the label is shown, so it does not appear with the number of an earlier
        // fight.
        heroLabel->text = txtArmyUser ? txtArmyUser->text : std::string();
        heroLabel->gameObject->SetActive(true);
    }
    CloseIn();
    // Started on its own and not awaited, so the numbers run while this coroutine waits for the
    // outcome.
    StartCoroutine(ClashNumbers());
    co_await WaitUntilTime(start, kOutcomeAt);
}

void BoardView::CloseIn() {
    Camera& camera = Engine::Get().MainCamera();
    float bossY = boss ? boss->transform().Position().y : 0;
    DOCameraMove(camera, {0, bossY, -10}, kCloseInSeconds);
    DOOrthoSize(camera, kFightCameraSize, kCloseInSeconds);
    if (GameObject* board = lvPlaying.Get()) {
        DOLocalMoveY(board->transform, kBoardFightY, kCloseInSeconds);
    }
    // The walk may end after the view is gone, so the callback holds a Ref and checks it.
    Ref<BoardView> self(this);
    if (SkeletonAnimation* b = boss.Get()) {
        PlayAnimation(boss, 0, "walk", true);
        // The boss steps left and the hero right, 0.5 each, both in kStepSeconds. They meet as
        // ClashNumbers ends its first wait.
        DOLocalMoveX(b->transform(), b->transform().localPosition.x - kStepToFight, kStepSeconds)
            .SetEase(Ease::Linear)
            .OnComplete([self] {
                if (self) {
                    self->PlayAnimation(self->boss, 0, self->BossAttackClip(), true);
                }
            });
    }
    if (SkeletonAnimation* u = user.Get()) {
        PlayAnimation(user, 0, "walk", true);
        DOLocalMoveX(u->transform(), u->transform().localPosition.x + kStepToFight, kStepSeconds)
            .SetEase(Ease::Linear)
            .OnComplete(BindWeak(this, &BoardView::ComboUserAtk));
    }
}

// From the moment the fighters meet both numbers run down together by the smaller army: the loser's to
// nothing, the winner's to the army that survives.
Co BoardView::ClashNumbers() {
    co_await Wait(kStepSeconds);
    // Read after the wait, as the board may have gone in the meantime.
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    if (!group) {
        co_return;
    }
    // A count still running up to the last button's army would write over the clash.
    group->ShowArmyNow();
    if (txtArmyUserFight && txtArmyUser) {
        txtArmyUserFight->text = txtArmyUser->text;
    }
    int hero = group->armyUser;
    int enemy = group->armyBoss;
    // A hero of 40 against 30 loses 30, leaving 10 and 0. Buttons that take army away can bring
    // the hero below zero; nothing is lost then, steps is 0, and the loop with its divisions is
    // skipped.
    int lost = std::max(0, std::min(hero, enemy));
    int steps = std::min(lost, kClashSteps);
    for (int i = 1; i <= steps; ++i) {
        co_await Wait(kClashSeconds / steps);
        // Worked out from i each time instead of adding rounded parts, so the last step gives
        // exactly lost: with 30 in 25 steps, 1, 2, 3, 4, 6 and so on up to 30. The product is
        // taken in 64 bits because it can exceed an int.
        int gone = static_cast<int>(static_cast<int64_t>(lost) * i / steps);
        for (const Ref<Text>& label : {txtArmyUser, txtArmyUserFight}) {
            if (label) {
                label->text = std::to_string(hero - gone);
            }
        }
        if (txtArmyBoss) {
            txtArmyBoss->text = std::to_string(enemy - gone);
        }
    }
}

// The boss's looping blow: "attack" where its skeleton has one, else the first of its numbered attacks.
const char* BoardView::BossAttackClip() const {
    const SkeletonData* data = boss ? boss->Data() : nullptr;
    // Without skeleton data there is nothing to look up, and the plain "attack" is used.
    return data && !data->FindAnimation("attack") ? "attack 1" : "attack";
}

Co BoardView::FightWin() {
    double start = Time::time;
    co_await FightOpening(start);
    PlaySound(SoundId::kBossBeaten);
    PlayAnimation(user, 0, "win", true);
    PlayAnimation(boss, 0, "die", false);
    PlaySound(SoundId::kPointDone);
    // Counted from the start of the fight, not from the outcome, so kFightSeconds must exceed
    // kOutcomeAt by the time the last clips need.
    co_await WaitUntilTime(start, kFightSeconds);
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelWon.Raise(level_);
    }
}

Co BoardView::FightLose() {
    double start = Time::time;
    co_await FightOpening(start);
    PlayAnimation(user, 0, "die", false);
    // Replaces the looping blow that CloseIn started, which would otherwise go on over the fallen
    // hero.
    PlayAnimation(boss, 0, "idle", true);
    co_await WaitUntilTime(start, kFightSeconds);
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelLost.Raise(level_);
    }
}

void BoardView::AbandonFight() {
    fighting_ = false;
    // The result is raised at the end of the fight coroutines, so stopping them means the level
    // reports neither a win nor a loss.
    StopAllCoroutines();
}

void BoardView::ComboUserAtk() {
    PlaySound(Random::Range(SoundId::kFightBlow, SoundId::kFightBlow + SoundId::kFightBlowCount));
    PlaySound(SoundId::kFightStrike);
    PlayCombo(0);
}

void BoardView::PlayCombo(int step) {
    if (step >= kComboLength) {
        return;
    }
    // Each clip's end starts the next, from step 0 to 5; the call with step 6 returns. The
    // outcome's clip plays on the same track 0 and takes over from the combo.
    PlayAnimation(user, 0, kCombo[step], false, BindWeak(this, &BoardView::PlayCombo, step + 1));
}

}  // namespace zx
