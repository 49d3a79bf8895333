/*
 * Runs a zone level from the first frame to its result. StartLevel makes the zones' units and
 * blocks the grid, then CheckTarGet sets the chasers going. From there Update applies zones to
 * chasing units, moves those that reach the hero into arrivals_, and starts one FightRoutine that
 * empties this queue fight by fight. The checks for a stuck or won level hold off while a fight
 * runs or an arrival waits. All of it depends on result being Playing, which CallWin, CallLose or
 * Abandon ends once and for good.
 */
#include "game/chase/ChaseLevel.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/chase/ChaseZone.h"
#include "game/chase/Chaser.h"
#include "game/chase/RopeHead.h"
#include "game/chase/RopeLine.h"
#include "game/chase/TurnOffStone.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"

namespace zx {

ChaseLevel* ChaseLevel::Ins = nullptr;

namespace {

// From the start of the attack animations to the comparison of the two armies.
constexpr double kFightSeconds = 1.2;
// From the hero's losing animation to the lost result, so that it can be seen.
constexpr double kEndSeconds = 1.0;
// Every chaser's way shut for this long, with no release to open one, loses the level.
constexpr double kStuckSeconds = 1.5;
constexpr double kBlastSeconds = 0.3;
constexpr int kBlastSound = 39;
// The figure's stepping animation, as the route mode walks units into a fight.
constexpr int kRunSlot = 6;
// The rope wall is this much wider than its line on each side, so no diagonal step crosses it.
constexpr float kRopeHalfWidth = 0.05f;

void PlaySound(int id) {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(id, 1);
    }
}

bool IsBoss(TypePoint kind) {
    return kind == TypePoint::Boss || kind == TypePoint::Boss2 || kind == TypePoint::Boss3;
}

// An arrived chaser still counts as in play; only a beaten, inactive or destroyed one drops out.
bool InPlay(const Chaser* chaser) {
    return chaser && chaser->gameObject->ActiveInHierarchy() && chaser->state != Chaser::State::Beaten;
}

}  // namespace

void ChaseLevel::Awake() {
    Ins = this;
    if (GameManager::Ins) {
        GameManager::Ins->RegisterPlayedLevel(
            {"zone", BindWeak(this, &ChaseLevel::Begin), BindWeak(this, &ChaseLevel::Abandon)});
    }
}

void ChaseLevel::Begin(int level) {
    level_ = level;
}

void ChaseLevel::Start() {
    StartLevel();
}

void ChaseLevel::OnDestroy() {
    // A newer level may already have put itself into Ins in its own Awake, and must keep it.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void ChaseLevel::StartLevel() {
    if (SoundController::Ins) {
        SoundController::Ins->PlayMusic(1, 1, true);
    }
    for (const Ref<ChaseZone>& zone : lstZoneAll) {
        if (!zone) {
            continue;
        }
        // Has to come before SetHeroArmy: making the hero's unit sets user, and without user the
        // army would not appear on his figure.
        zone->SetPointStart();
        if (zone->type == TypePoint::User) {
            heroZone_ = zone;
            SetHeroArmy(zone->armyNumber);
        }
    }
    for (const Ref<GameObject>& marker : lstHint) {
        if (marker) {
            marker->SetActive(false);
        }
    }
    RebuildBlocks();
}

GameObject* ChaseLevel::HeroObject() const {
    if (Character* hero = user.Get()) {
        return hero->gameObject;
    }
    return heroZone_ ? heroZone_->gameObject : nullptr;
}

void ChaseLevel::SetHeroArmy(int army) {
    heroArmy = army;
    if (Character* hero = user.Get()) {
        hero->SetNumUser(army);
    }
}

void ChaseLevel::AddChaser(Chaser& chaser) {
    if (std::find(aiArr.begin(), aiArr.end(), &chaser) == aiArr.end()) {
        aiArr.emplace_back(&chaser);
    }
}

// Counts a release and sends the chasers off. Those already chasing keep their state and just
// search again, while arrived and beaten ones do not go back to chasing. The grid is not rebuilt
// here, so its blocks must be current before the call.
void ChaseLevel::CheckTarGet() {
    if (result != Result::Playing) {
        return;
    }
    ++releasedCount;
    if (GameObject* hand = tutorial.Get()) {
        hand->SetActive(false);
    }
    GameObject* hero = HeroObject();
    for (const Ref<Chaser>& entry : aiArr) {
        Chaser* chaser = entry.Get();
        if (!chaser) {
            continue;
        }
        // isFind and target must be set before SearchPath below, because the agent's before-search
        // handler runs FollowStep, which needs both to give the agent its destination.
        chaser->isFind = true;
        chaser->target = hero;
        if (chaser->state == Chaser::State::Waiting) {
            chaser->state = Chaser::State::Chasing;
            Character* figure = chaser->unit.Get();
            // Bosses stride in with their idle stance; the others run.
            if (figure && !IsBoss(chaser->kind)) {
                figure->PlayAnimMenemy(kRunSlot, true);
            }
        }
        if (GridAgent* agent = chaser->ai.Get()) {
            agent->SearchPath();
        }
    }
    // Chasers that were shut in get the full waiting time again after each release.
    stuckSeconds_ = 0;
}

void ChaseLevel::RebuildBlocks() {
    if (!grid) {
        return;
    }
    // Blocks are laid from nothing, so a stone that has gone inactive leaves its cell open.
    grid->ClearBlocks();
    for (const Ref<TurnOffStone>& stone : lstStone) {
        if (stone && stone->gameObject->ActiveInHierarchy()) {
            Vector3 at = stone->transform().Position();
            // A stone blocks a square one cell wide around its centre: with a cell of 1, a stone
            // at (3, 2) blocks from (2.5, 1.5) to (3.5, 2.5).
            float half = 0.5f * grid->Cell();
            grid->BlockBox({at.x - half, at.y - half}, {at.x + half, at.y + half});
        }
    }
    RopeLine* line = rope.Get();
    if (EdgeCollider2D* edge = line ? line->edge.Get() : nullptr) {
        grid->BlockSegment(edge->pointA, edge->pointB, kRopeHalfWidth);
    }
    visibleStones_ = VisibleStones();
}

int ChaseLevel::VisibleStones() const {
    return int(std::count_if(lstStone.begin(), lstStone.end(), [](const Ref<TurnOffStone>& stone) {
        return stone && stone->gameObject->ActiveInHierarchy();
    }));
}

void ChaseLevel::Update() {
    if (result != Result::Playing) {
        return;
    }
    // Notices only a change in the number of active stones. Code that moves a stone or the rope
    // has to call RebuildBlocks itself.
    if (VisibleStones() != visibleStones_) {
        RebuildBlocks();
    }
    // Goes by index because AddChaser may append to aiArr, which would invalidate iterators.
    for (size_t i = 0; i < aiArr.size(); ++i) {
        Chaser* chaser = aiArr[i].Get();
        if (InPlay(chaser) && chaser->state == Chaser::State::Chasing) {
            ApplyZones(*chaser);
        }
        // Looked up and tested again because a zone may just have beaten this chaser, and a beaten
        // one must not arrive.
        chaser = aiArr[i].Get();
        if (InPlay(chaser) && chaser->state == Chaser::State::Chasing) {
            CheckArrival(*chaser);
        }
    }
    // fighting_ keeps a second routine from starting; a chaser arriving during a fight waits in
    // the queue for the running one.
    if (!fighting_ && !arrivals_.empty()) {
        StartCoroutine(FightRoutine());
    }
    CheckStuck();
    CheckWin();
}

// Where zones overlap, all that hold the chaser act in the same frame, in list order, until one
// beats it.
void ChaseLevel::ApplyZones(Chaser& chaser) {
    Vector2 at = chaser.transform().Position().XY();
    for (const Ref<ChaseZone>& ref : lstZoneAll) {
        ChaseZone* zone = ref.Get();
        if (!zone || zone->isUsed || !zone->ActsOnChasers() || !zone->Holds(at)) {
            continue;
        }
        TypePoint kind = zone->type;
        bool beaten = zone->ActOn(chaser);
        PlaySound(kind == TypePoint::Bomb ? kBlastSound : kind == TypePoint::Trap ? 10 : 9);
        if (kind == TypePoint::Bomb) {
            Blast(*zone);
        }
        if (beaten) {
            chaser.state = Chaser::State::Beaten;
            chaser.gameObject->SetActive(false);
            return;
        }
    }
}

void ChaseLevel::Blast(const ChaseZone& zone) {
    GameObject* blast = Instantiate(blastPrefab, gameObject);
    if (!blast) {
        return;
    }
    blast->transform.SetPosition(zone.transform().Position());
    // The timer keeps a Ref, not the raw pointer, since the blast may be gone before it fires.
    Ref<GameObject> done(blast);
    Invoke(
        "blast", [done] { Destroy(done.Get()); }, kBlastSeconds);
}

void ChaseLevel::CheckArrival(Chaser& chaser) {
    GameObject* hero = HeroObject();
    if (!hero) {
        return;
    }
    Vector2 at = chaser.transform().Position().XY();
    Vector2 heroAt = hero->transform.Position().XY();
    // A chaser in the hero's own cell has nowhere nearer to go on the grid: it has arrived, however large
    // the cell.
    bool sameCell = grid && grid->CellAt(at) && grid->CellAt(at) == grid->CellAt(heroAt);
    // Two positions without a cell do not count as sharing one. With a reach of 0.45, a chaser 0.6
    // away has arrived if it stands in the hero's cell, but walks on if it is in the next.
    if (!sameCell && Vector2::Distance(at, heroAt) > reach) {
        return;
    }
    // Leaving Chasing takes the chaser out of Update's loop, so it is queued only once and no zone
    // acts on it any more.
    chaser.state = Chaser::State::Arrived;
    if (GridAgent* agent = chaser.ai.Get()) {
        agent->isStopped = true;
    }
    arrivals_.emplace_back(&chaser);
}

// Takes arrivals in order, one at a time; the hero's army carries over from each fight to the
// next.
Co ChaseLevel::FightRoutine() {
    fighting_ = true;
    while (!arrivals_.empty() && result == Result::Playing) {
        Ref<Chaser> enemy = arrivals_.front();
        arrivals_.pop_front();
        // A queued chaser may have been destroyed or switched off while it waited its turn.
        if (!InPlay(enemy.Get())) {
            continue;
        }
        if (heroZone_) {
            heroZone_->ComboUserAtk();
        }
        if (Character* figure = enemy->unit.Get()) {
            figure->PlaySlotChain({0, 1, 2});
        }
        PlaySound(13);
        co_await Wait(kFightSeconds);
        // The chaser may be gone or the level decided after the wait. If only the chaser is gone,
        // Update starts a new routine for the rest of the queue.
        if (!enemy || result != Result::Playing) {
            break;
        }
        // A tie loses: an army of 12 beats 11 but not 12. The beaten army is added to the hero's.
        if (heroArmy > enemy->armyNumber) {
            SetHeroArmy(BasicMethod::AddArmy(heroArmy, enemy->armyNumber));
            enemy->state = Chaser::State::Beaten;
            enemy->gameObject->SetActive(false);
            PlaySound(8);
            // Beating a boss wins at once, even with other chasers left.
            if (IsBoss(enemy->kind)) {
                CallWin();
            }
            continue;
        }
        if (Character* hero = user.Get()) {
            hero->PlayAnimHero(3, false);
        }
        // The result is still Playing during this pause, so if the player leaves now, CallLose
        // does nothing.
        co_await Wait(kEndSeconds);
        CallLose();
    }
    fighting_ = false;
}

void ChaseLevel::CheckStuck() {
    if (releasedCount == 0 || fighting_ || !arrivals_.empty()) {
        stuckSeconds_ = 0;
        return;
    }
    bool anyChasing = false;
    bool allShut = true;
    for (const Ref<Chaser>& entry : aiArr) {
        Chaser* chaser = entry.Get();
        if (!InPlay(chaser) || chaser->state != Chaser::State::Chasing) {
            continue;
        }
        anyChasing = true;
        GridAgent* agent = chaser->ai.Get();
        if (!agent || !agent->PathFailed()) {
            allShut = false;
        }
    }
    stuckSeconds_ = anyChasing && allShut ? stuckSeconds_ + Time::deltaTime : 0;
    if (stuckSeconds_ >= kStuckSeconds) {
        Log::Info("zone level: no chaser can reach the hero");
        CallLose();
    }
}

void ChaseLevel::CheckWin() {
    // Before the first release nothing can be won; otherwise a level with no active chaser yet
    // would be won in its first frame.
    if (releasedCount == 0 || fighting_ || !arrivals_.empty()) {
        return;
    }
    // It does not matter how the chasers fell, so a level can be won by bombs and traps without a
    // fight.
    bool anyLeft =
        std::any_of(aiArr.begin(), aiArr.end(), [](const Ref<Chaser>& c) { return InPlay(c.Get()); });
    if (!anyLeft) {
        CallWin();
    }
}

void ChaseLevel::Hint() {
    for (const Ref<GameObject>& marker : lstHint) {
        if (marker) {
            marker->SetActive(true);
        }
    }
}

// Left raises no event, and a fight in progress stops when its wait ends.
void ChaseLevel::Abandon() {
    if (result == Result::Playing) {
        result = Result::Left;
    }
}

// Both a beaten boss and CheckWin can lead here; the test lets the first result stand, so the
// event is raised at most once.
void ChaseLevel::CallWin() {
    if (result != Result::Playing) {
        return;
    }
    // Set before the event, so that its handlers already see the level as decided.
    result = Result::Won;
    Log::Info("zone level won");
    PlaySound(7);
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelWon.Raise(level_);
    }
}

void ChaseLevel::CallLose() {
    if (result != Result::Playing) {
        return;
    }
    result = Result::Lost;
    Log::Info("zone level lost");
    if (GameManager::Ins) {
        GameManager::Ins->OnLevelLost.Raise(level_);
    }
}

}  // namespace zx
