// A unit on a route point or zone: its army number and label, its animations by slot, and the hero's soldier
// figures that follow him from point to point.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

class Character : public Behaviour {
  public:
    // What every frame's Update reads come first, on the line after the behaviour's own.
    bool isSoldierDie = false;
    Ref<Character> parent;             // figure: the hero it follows
    std::vector<std::string> lstAnim;  // animation names; slot i is entry i
    TypePoint typeChar = TypePoint::User;
    int armyNumber = 0;
    Ref<TextMesh> txtArmyNum;
    bool isUser = false;
    Ref<GameObject> numberBox;
    Ref<SkeletonAnimation> anim;
    std::vector<Ref<Character>> lstCharChildUser;  // hero: his soldier figures, at most four
    Vector3 posNearUser;                           // figure: its stand position, parent space
    Vector3 posNearUser1;                          // hero: spawn offset of the newest figure
    float speedChild = 2;
    bool isUserMove = false;
    bool isCanMove = false;
    Ref<Character> charTarget;

    static constexpr int kMaxFigures = 4;

    void Update() override;

    void SetCharacter(int num);
    void SetNumUser(int num);
    void AddChildUser(int num, const PrefabRef& figureTemplate);
    void MoveChild(const std::vector<Vector3>& lstPos, float x, const Ref<Character>& target);
    void MoveToPosPoint();
    void ComboSoldierAtk();
    void ComboSoldierYeah();
    void ComboSoldierDie();

    std::shared_ptr<TrackEntry> PlayAnimation(int trackIndex, const std::string& clipName, bool IsLoop,
                                              std::function<void()> OnComplete = {});
    std::shared_ptr<TrackEntry> PlayAnimHero(int id, bool loop, std::function<void()> OnComplete = {});
    std::shared_ptr<TrackEntry> PlayAnimMenemy(int id, bool loop, std::function<void()> OnComplete = {});
    std::shared_ptr<TrackEntry> PlayAnimBoss(int id, bool loop);
    std::shared_ptr<TrackEntry> PlayAnimPrisoner(int id, bool loop);

    // Faces -x when left, else +x; the rebuild drops the playing animation, so callers set one right after.
    void SetFacing(bool left);
    // Plays the slots once each, each after the one before completes, then `then`.
    void PlaySlotChain(std::vector<int> slots, std::function<void()> then = {});
    void ShowNumberBox(bool shown);
    // The figures that have not died.
    std::vector<Character*> LiveFigures() const;

  private:
    std::shared_ptr<TrackEntry> PlaySlot(int id, bool loop, std::function<void()> onComplete);
    void FollowHero();
};

}  // namespace zx
