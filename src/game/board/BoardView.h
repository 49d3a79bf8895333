// The board-mode view: loads and places the board of a level, poses the boss and the hero, and plays the
// fight that ends the board.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class Image;
class ParticleBurst;
class SkeletonAnimation;
class Text;
struct TrackEntry;

class BoardView : public Behaviour {
  public:
    static BoardView* Ins;
    // Where every board sits under the view, in screen units.
    static constexpr float kBoardY = -240;
    // Where the board slides to while the fighters meet.
    static constexpr float kBoardFightY = -500;
    static constexpr float kHeroStartScale = 0.3f;
    // From the commit to the result screen.
    static constexpr double kFightSeconds = 9;

    Ref<Image> progressUser;     // share of the board's army collected
    Ref<Text> txtArmyUser;       // the hero's army; flying army effects land on it
    Ref<Text> txtArmyBoss;       // stands over the boss, also while the fight's camera closes in
    Ref<Text> txtArmyUserFight;  // the hero's army over the hero, from the close-in to the result
    Ref<Image> markBoss;         // on the progress bar, where the boss's army lies
    Ref<GameObject> lvPlaying;   // the board shown now
    Ref<SkeletonAnimation> boss;
    Ref<SkeletonAnimation> user;
    Ref<GameObject> posBoss;
    Ref<GameObject> posUser;
    Ref<GameObject> mode3View;
    Ref<GameObject> groupProgress;
    Ref<ParticleBurst> effFight;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Replaces the board shown, and any fight still running on it, by board `id`.
    void LoadInfoMap(int id);
    void SetViewGamePlay();
    // Plays `clipName` on a track of `anim`; `OnComplete` runs when that animation completes. Null when the
    // skeleton is gone or lacks the animation.
    std::shared_ptr<TrackEntry> PlayAnimation(const Ref<SkeletonAnimation>& anim, int trackIndex,
                                              const std::string& clipName, bool IsLoop,
                                              std::function<void()> OnComplete = {});

    // From the commit of a path until the next board loads or the player leaves, while the board view is
    // shown (a level of another kind puts it away).
    bool IsFighting() const { return fighting_ && gameObject->ActiveInHierarchy(); }
    void ShowFightWin();
    void ShowFightLose();
    // The player left for the main menu: a fight still running ends without a result screen.
    void AbandonFight();
    Co FightWin();
    Co FightLose();
    void ComboUserAtk();

  private:
    Vector3 bossLabelOffset_;  // world offset from the boss to its label, taken at the resting view
    bool bossLabelAnchored_ = false;
    bool fighting_ = false;

    // Steps 1 to 3, shared by both outcomes; `start` is the game time the sequence began.
    Co FightOpening(double start);
    void CloseIn();
    void PlayCombo(int step);
    const char* BossAttackClip() const;
    Co ClashNumbers();
    void AnchorBossLabel();
    void PlaySound(int id) const;

    int level_ = 0;  // the board shown now; the fight's result names it
};

}  // namespace zx
