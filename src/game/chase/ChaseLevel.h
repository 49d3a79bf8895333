// The root of a zone level: sets the map up, releases the chasers when a rope head is fixed to a pillar,
// and decides the level: each chaser that reaches the hero is a fight he must win strictly; the level is
// won when no chaser is left and lost when the hero is beaten or none can reach him any more.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/chase/PathGrid.h"

namespace zx {

class Chaser;
class Character;
class RopeHead;
class Pillar;
class RopeLine;
class TurnOffStone;
class ChaseZone;

class ChaseLevel : public Behaviour {
  public:
    static ChaseLevel* Ins;

    std::vector<Ref<ChaseZone>> lstZoneAll;
    Ref<Character> user;
    Ref<GameObject> target;
    std::vector<Ref<Chaser>> aiArr;

    // The mode's own pieces, set by the level file.
    std::shared_ptr<PathGrid> grid;
    std::vector<Ref<TurnOffStone>> lstStone;
    std::vector<Ref<Pillar>> lstPillar;
    std::vector<Ref<RopeHead>> lstHead;  // head 1, head 2
    Ref<RopeLine> rope;
    std::vector<Ref<GameObject>> lstHint;  // markers on the winning pillars, hidden until a hint
    std::vector<int> hintPillars;          // the pillar for each head in the winning placement
    PrefabRef blastPrefab;                 // a bomb's blast; it is on the stone-breaking layer
    Ref<GameObject> tutorial;              // the hand showing the first move, gone at the first release
    float reach = 0.45f;                   // a chaser this near the hero has arrived

    enum class Result { Playing, Won, Lost, Left };
    Result result = Result::Playing;
    int releasedCount = 0;
    int heroArmy = 0;

    void Awake() override;
    // The number of the level this content plays, handed over by the level hub before the first frame.
    void Begin(int level);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartLevel();
    void CheckTarGet();
    void Hint();
    void Abandon();
    // A chaser registers once, however often it becomes active.
    void AddChaser(Chaser& chaser);
    // Lays the rope's and the stones' blocks on the grid again.
    void RebuildBlocks();
    // The hero's place on the map: his figure, or his zone without one.
    GameObject* HeroObject() const;
    bool Fighting() const { return fighting_; }

  private:
    int level_ = 0;

    void ApplyZones(Chaser& chaser);
    void CheckArrival(Chaser& chaser);
    void Blast(const ChaseZone& zone);
    void CheckStuck();
    void CheckWin();
    Co FightRoutine();
    void SetHeroArmy(int army);
    void CallWin();
    void CallLose();
    int VisibleStones() const;

    Ref<ChaseZone> heroZone_;
    std::deque<Ref<Chaser>> arrivals_;
    bool fighting_ = false;
    double stuckSeconds_ = 0;
    int visibleStones_ = -1;
};

}  // namespace zx
