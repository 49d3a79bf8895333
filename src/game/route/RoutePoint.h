// One route point: its kind and army, its unit, flags, touch area and arrows; the hero's moves between points
// and the encounter that runs when he arrives.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"

namespace zx {

class Character;
class Collider2D;
class GameManager;
class LineRoad;

class RoutePoint : public Behaviour {
  public:
    std::vector<Ref<RoutePoint>> lstPointConnect;  // joined by a road; listed on both points
    PrefabRef linePrefab;                          // road template, read only by LoadLineConnect
    std::vector<Ref<LineRoad>> lstLineConnect;
    bool hasUser = false;     // the hero stands here and may leave
    bool userPassed = false;  // the hero has finished with this point
    Ref<Character> charPoint;
    Ref<GameObject> passedObj;
    Ref<GameObject> flagBlue;  // holders; each holds a copy of its packaged flag
    Ref<GameObject> flagRed;
    std::vector<Ref<GameObject>> lstArrow;
    std::vector<Vector3> lstPosPoint;  // stand positions of the figures, parent space
    TypePoint type = TypePoint::None;
    int armyNumber = 0;  // for a trap, the signed amount added to the hero
    int numChar = 0;

    void Start() override;
    void OnTap() override;

    // Set-up.
    void SetPointStart();
    void CreatCharacterPoint(const PrefabRef& obj);
    void PlayAnimCharIdle();
    void SetFlag();
    void LoadLineConnect();
    void SetTouchArea(bool on);
    bool TouchAreaOn() const;

    // Moves.
    void CheckArrowUser();
    void ClearArrow();
    void SetUserPassed();
    void UserComeHere();
    void CallBackUserMoveDone();
    // The hero has won here and is not free yet: a tap on a point on from here is kept, and made when
    // EndSettling sets him free.
    void BeginSettling();
    void EndSettling();
    // The hero stands here and is free to leave now.
    bool HeroFreeToLeave() const { return hasUser && !settling_; }

    // Encounters.
    Co UserVsMenemy();
    Co UserVsBoss();
    Co UserVsPrisoner();
    Co UserGetItemx2();
    Co UserTrapped();
    Co LoseRoutine();
    void ComboUserAtk();
    void ComboEnemyAtk();

  private:
    void PrepareFlag(const Ref<GameObject>& holder, const char* resource);
    // The effect held in that field of the game manager, at this point.
    void Burst(PrefabRef GameManager::*effect);
    void FightStartSounds();
    void RefuseTap();
    void SwellArrows();
    void SpreadNumbers(Character& hero, Character& enemy, bool underFeet);
    Co ClashNumbers(Ref<Character> hero, Ref<Character> enemy);

    bool settling_ = false;
    Ref<RoutePoint> keptTap_;
};

}  // namespace zx
