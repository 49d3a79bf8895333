#include "game/route/RoutePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/common/AnimSlot.h"
#include "game/common/BasicMethod.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "game/route/LevelController.h"
#include "game/route/LineRoad.h"

namespace zx {
namespace {

constexpr float kStandSpread = 0.2f;
// Where a road's arrow stands, in world units from the hero's point: above his number box on a road up
// the map, and never closer to the next point than the half-length of the arrow and a little more.
constexpr float kArrowAlongRoad = 1.6f;
// A tap on a point out of reach: a dull bump and a short shake of its unit.
constexpr int kRefusedTapSound = 14;
constexpr float kShakeStep = 0.08f;
constexpr double kShakeSeconds = 0.05;
constexpr int kShakeLoops = 4;
constexpr float kArrowShortOfNext = 0.5f;
constexpr int kFlagSortingOrder = 6;
// 2.5 world units per second.
constexpr float kWalkSecondsPerUnit = 0.4f;
constexpr float kBossZoomSize = 2;
constexpr double kBossZoomSeconds = 2;

void PlaySound(int id) {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(id, 1);
    }
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// The soldier figure that follows the hero once someone joins him.
PrefabRef FigureTemplate() {
    return GameManager::Ins ? GameManager::Ins->msoldier : PrefabRef{};
}

Character* Hero() {
    return LevelController::Ins ? LevelController::Ins->user.Get() : nullptr;
}

// The hero's or an enemy's animation set, played by slot.
using SlotAnimation = decltype(&Character::PlayAnimMenemy);
static_assert(std::is_same_v<SlotAnimation, decltype(&Character::PlayAnimHero)>);

// Steps a unit a little along x, turns it, and sets its stepping animation again at each turn.
void StepIntoFight(Character& unit, SlotAnimation play, bool startLeft, int slot, float firstStep,
                   double firstSeconds, float secondStep, double secondSeconds) {
    unit.SetFacing(startLeft);
    (unit.*play)(slot, true, {});
    Ref<Character> ref(&unit);
    float target = unit.transform().localPosition.x + firstStep;
    DOLocalMoveX(unit.transform(), target, firstSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([ref, play, startLeft, slot, secondStep, secondSeconds] {
            Character* turned = ref.Get();
            if (!turned) {
                return;
            }
            turned->SetFacing(!startLeft);
            (turned->*play)(slot, true, {});
            if (secondStep != 0) {
                DOLocalMoveX(turned->transform(), turned->transform().localPosition.x + secondStep,
                             secondSeconds)
                    .SetEase(Ease::Linear);
            }
        });
}

// The step-in moves end on the frame the fight begins; finish them first so their turn-around animation
// cannot replace the attack chains that follow.
void FinishStepIn(Character& hero, Character& enemy) {
    DOKill(hero.gameObject, true);
    DOKill(enemy.gameObject, true);
}

// The two number boxes of a fight stand side by side, each pushed out from the point, so they never cover
// each other. In a boss fight they go under the fighters' feet: the zoomed-in view puts the screen's top
// bar and pills over their heads.
constexpr float kFightNumberGap = 0.05f;     // world x between each box and the point
constexpr float kBossFightNumberY = -0.35f;  // world y from the point, under the feet
constexpr int kClashSteps = 20;
constexpr double kClashSeconds = 2;

// Puts the unit's box beside the point, on the side `side` (+1 right, -1 left), its inner edge a small gap
// from the point.
void PlaceNumber(Character& unit, Vector3 point, float side, bool underFeet) {
    GameObject* box = unit.numberBox.Get();
    float scale = unit.transform().localScale.x;
    if (!box || scale == 0) {
        return;
    }
    auto* frame = box->GetComponent<SpriteRenderer>();
    float halfWidth = frame ? frame->size.x * scale / 2 : 0;
    Vector3 at = box->transform.localPosition;
    at.x = (point.x + side * (halfWidth + kFightNumberGap) - unit.transform().Position().x) / scale;
    if (underFeet) {
        at.y = kBossFightNumberY / scale;
    }
    box->transform.localPosition = at;
}

void ShowNumber(Character& unit, int value) {
    if (TextMesh* label = unit.txtArmyNum.Get()) {
        label->text = std::to_string(value);
    }
}

void FiguresPlay(Character& hero, const char* animation, bool loop) {
    for (Character* figure : hero.LiveFigures()) {
        figure->PlayAnimation(0, animation, loop);
    }
}

// After a pick-up the hero stands again, holds the point, and is offered the roads on.
void HeroMovesOn(RoutePoint& point, Character& hero) {
    hero.PlayAnimHero(AnimSlot::kRest, true);
    point.SetUserPassed();
    PlaySound(SoundId::kPointDone);
    point.CheckArrowUser();
}

}  // namespace

void RoutePoint::Start() {
    PrepareFlag(flagRed, "flag/red");
    PrepareFlag(flagBlue, "flag/blue");
}

void RoutePoint::PrepareFlag(const Ref<GameObject>& holder, const char* resource) {
    GameObject* object = holder.Get();
    if (!object) {
        return;
    }
    if (auto* own = object->GetComponent<SpriteRenderer>()) {
        own->sortingOrder = kFlagSortingOrder;
        own->SetEnabled(false);
    }
    if (GameObject* flag = Instantiate(Resources::LoadPrefab(resource), object)) {
        flag->transform.localPosition = {0, 0, 0};
    }
}

void RoutePoint::SetTouchArea(bool on) {
    if (auto* area = gameObject->GetComponent<Collider2D>()) {
        area->SetEnabled(on);
    }
}

bool RoutePoint::TouchAreaOn() const {
    auto* area = gameObject->GetComponent<Collider2D>();
    return area && area->enabled();
}

void RoutePoint::SetPointStart() {
    lstPosPoint.clear();
    Vector3 base = transform().localPosition;
    for (int i = 0; i < Character::kMaxFigures; ++i) {
        float rx = Random::Range(-kStandSpread, kStandSpread);
        float ry = Random::Range(-kStandSpread, kStandSpread);
        lstPosPoint.push_back(base + Vector3(rx, ry, 0));
    }
    int kind = static_cast<int>(type);
    if (type == TypePoint::None) {
        SetShown(passedObj, true);
        SetShown(flagBlue, false);
        SetShown(flagRed, false);
        SetTouchArea(false);
        return;
    }
    if (type == TypePoint::User) {
        hasUser = true;
    } else if (kind < static_cast<int>(TypePoint::MEnemy) || kind > static_cast<int>(TypePoint::Boss3)) {
        // No unit and the passed marker as authored; the flags still say what the point is (neither).
        SetFlag();
        return;
    }
    if (!GameManager::Ins) {
        Log::Error("no GameManager: point '" + gameObject->name + "' gets no unit");
        return;
    }
    CreatCharacterPoint(GameManager::Ins->GetTemplate(type));
}

void RoutePoint::CreatCharacterPoint(const PrefabRef& obj) {
    GameObject* copy = Instantiate(obj, gameObject->Parent());
    Character* unit = copy ? copy->GetComponent<Character>() : nullptr;
    if (!unit) {
        Log::Error("no unit template for a " + std::string(TypePointName(type)) + " point");
        if (copy) {
            Destroy(copy);
        }
        return;
    }
    if (type != TypePoint::ItemX2) {
        unit->SetCharacter(armyNumber);
    }
    copy->transform.localPosition = transform().localPosition;
    charPoint = unit;
    if (type == TypePoint::User) {
        if (LevelController::Ins) {
            LevelController::Ins->user = unit;
        }
        unit->isUser = true;
        unit->lstCharChildUser.clear();
        CheckArrowUser();
    }
    PlayAnimCharIdle();
    SetFlag();
    SetShown(passedObj, false);
}

void RoutePoint::PlayAnimCharIdle() {
    Character* unit = charPoint.Get();
    if (!unit) {
        return;
    }
    switch (type) {
        case TypePoint::User:
        case TypePoint::MEnemy:
        case TypePoint::MSoldier:
            unit->PlayAnimHero(AnimSlot::kRest, true);
            break;
        case TypePoint::REnemy:
        case TypePoint::RSoldier:
            unit->PlayAnimHero(AnimSlot::kRangedRest, true);
            break;
        case TypePoint::Boss:
        case TypePoint::Boss2:
        case TypePoint::Boss3:
            unit->PlayAnimBoss(AnimSlot::kBossRest, true);
            break;
        case TypePoint::Prisoner:
            unit->PlayAnimPrisoner(AnimSlot::kPrisonerRest, true);
            break;
        case TypePoint::Prisoner2:
            unit->PlayAnimPrisoner(AnimSlot::kPrisoner2Rest, true);
            break;
        case TypePoint::Prisoner3:
            unit->PlayAnimPrisoner(AnimSlot::kPrisoner3Rest, true);
            break;
        default:
            break;
    }
}

void RoutePoint::SetFlag() {
    SetShown(flagBlue, type == TypePoint::User);
    SetShown(flagRed, type == TypePoint::Boss);
}

void RoutePoint::LoadLineConnect() {
    // Each road goes to sibling index 2 as it is made, so the last made ends up first.
    std::vector<GameObject*> roads;
    for (const Ref<RoutePoint>& ref : lstPointConnect) {
        RoutePoint* other = ref.Get();
        GameObject* copy = other ? Instantiate(linePrefab, gameObject->Parent()) : nullptr;
        LineRoad* road = copy ? copy->GetComponent<LineRoad>() : nullptr;
        if (!road) {
            continue;
        }
        lstLineConnect.emplace_back(road);
        other->lstLineConnect.emplace_back(road);
        road->lstPos.push_back(transform().Position());
        road->lstPos.push_back(other->transform().Position());
        road->LoadLine();
        roads.push_back(copy);
    }
    if (GameObject* parent = gameObject->Parent()) {
        std::reverse(roads.begin(), roads.end());
        parent->MoveChildrenTo(2, roads);
    } else {
        for (GameObject* road : roads) {
            road->transform.SetSiblingIndex(2);
        }
    }
}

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
                arrow->Child(0)->transform.localPosition = {
                    0, std::min(length - kArrowShortOfNext, kArrowAlongRoad), 0};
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

void RoutePoint::Burst(PrefabRef GameManager::*effect) {
    if (GameObject* copy = Instantiate(GameManager::Ins ? GameManager::Ins->*effect : nullptr, gameObject)) {
        copy->transform.localPosition = {0, 0, 0};
    }
}

void RoutePoint::SpreadNumbers(Character& hero, Character& enemy, bool underFeet) {
    Vector3 here = transform().Position();
    bool heroRight = hero.transform().Position().x >= enemy.transform().Position().x;
    PlaceNumber(hero, here, heroRight ? 1 : -1, underFeet);
    PlaceNumber(enemy, here, heroRight ? -1 : 1, underFeet);
}

// While the armies clash both numbers run down together by the smaller army; the decision then shows
// what the rules make of the fight.
Co RoutePoint::ClashNumbers(Ref<Character> hero, Ref<Character> enemy) {
    int heroArmy = hero->armyNumber;
    int enemyArmy = armyNumber;
    int lost = std::max(0, std::min(heroArmy, enemyArmy));
    int steps = std::min(lost, kClashSteps);
    for (int i = 1; i <= steps; ++i) {
        co_await Wait(kClashSeconds / steps);
        if (!hero || !enemy) {
            co_return;
        }
        int gone = static_cast<int>(static_cast<int64_t>(lost) * i / steps);
        ShowNumber(*hero, heroArmy - gone);
        ShowNumber(*enemy, enemyArmy - gone);
    }
}

void RoutePoint::FightStartSounds() {
    PlaySound(Random::Range(SoundId::kFightBlow, SoundId::kFightBlow + SoundId::kFightBlowCount));
    PlaySound(SoundId::kFightStrike);
}

void RoutePoint::ComboUserAtk() {
    using namespace AnimSlot;
    static const std::vector<int> kChains[3] = {
        {kAttack1, kAttack2, kAttack3}, {kAttack3, kAttack2, kAttack1}, {kAttack2, kAttack1, kAttack3}};
    if (Character* hero = Hero()) {
        hero->PlaySlotChain(kChains[Random::Range(0, 3)]);
    }
}

void RoutePoint::ComboEnemyAtk() {
    using namespace AnimSlot;
    static const std::vector<int> kChains[3] = {
        {kAttack3, kAttack2, kAttack3}, {kAttack3, kAttack2, kAttack1}, {kAttack2, kAttack1, kAttack3}};
    if (Character* unit = charPoint.Get()) {
        unit->PlaySlotChain(kChains[Random::Range(0, 3)]);
    }
}

Co RoutePoint::UserVsMenemy() {
    Ref<Character> hero(Hero());
    Ref<Character> enemy = charPoint;
    GameManager* manager = GameManager::Ins;
    if (!hero || !enemy || !manager) {
        co_return;
    }
    StepIntoFight(*enemy, &Character::PlayAnimMenemy, true, 6, -0.2f, 0.3, 0, 0);
    StepIntoFight(*hero, &Character::PlayAnimHero, false, 6, 0.2f, 0.3, 0, 0);
    co_await Wait(0.3);
    if (!hero || !enemy) {
        co_return;
    }

    FinishStepIn(*hero, *enemy);
    Vector3 restingNumber = hero->numberBox ? hero->numberBox->transform.localPosition : Vector3();
    SpreadNumbers(*hero, *enemy, false);
    StartCoroutine(ClashNumbers(hero, enemy));
    FightStartSounds();
    ComboUserAtk();
    ComboEnemyAtk();
    Burst(&GameManager::eff2);
    co_await Wait(2.5);
    if (!hero || !enemy) {
        co_return;
    }

    if (hero->armyNumber > armyNumber) {
        hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
        hero->PlayAnimHero(AnimSlot::kVictory, false);
        FiguresPlay(*hero, "win", false);
        enemy->PlayAnimMenemy(AnimSlot::kDefeated, false);
        enemy->ShowNumberBox(false);
        Burst(&GameManager::eff1);
        co_await Wait(1);
        if (!hero || !enemy) {
            co_return;
        }
        enemy->gameObject->SetActive(false);
        if (hero->numberBox) {
            hero->numberBox->transform.localPosition = restingNumber;
        }
        PlaySound(SoundId::kPointDone);
        if (LevelController::CurrentLevelNumber() == 1 && type == TypePoint::MEnemy && LevelController::Ins) {
            LevelController::Ins->ShowTutorial(1, true);
        }
        hero->AddChildUser(1, FigureTemplate());
        hero->PlayAnimHero(AnimSlot::kRest, true);
        SetUserPassed();
        CheckArrowUser();
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kDefeated, false);
    hero->ShowNumberBox(false);
    enemy->PlayAnimMenemy(AnimSlot::kVictory, true);
    co_await Wait(2);
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

Co RoutePoint::UserVsBoss() {
    Ref<Character> hero(Hero());
    Ref<Character> boss = charPoint;
    if (!hero || !boss) {
        co_return;
    }
    PlaySound(SoundId::kBossFight);
    Camera& camera = Engine::Get().MainCamera();
    Vector3 here = transform().Position();
    DOCameraMove(camera, {here.x, here.y, -10}, kBossZoomSeconds);
    DOOrthoSize(camera, kBossZoomSize, kBossZoomSeconds);
    StepIntoFight(*boss, &Character::PlayAnimMenemy, true, 3, -0.5f, 0.5, 0.3f, 0.5);
    StepIntoFight(*hero, &Character::PlayAnimHero, false, 6, 0.5f, 0.5, -0.3f, 0.5);
    co_await Wait(1);
    if (!hero || !boss) {
        co_return;
    }

    FinishStepIn(*hero, *boss);
    SpreadNumbers(*hero, *boss, true);
    StartCoroutine(ClashNumbers(hero, boss));
    FightStartSounds();
    Burst(&GameManager::eff2);
    ComboUserAtk();
    boss->PlayAnimMenemy(AnimSlot::kBossFight, true);
    co_await Wait(2.5);
    if (!hero || !boss) {
        co_return;
    }

    if (hero->armyNumber > armyNumber) {
        PlaySound(SoundId::kBossBeaten);
        hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
        hero->PlayAnimHero(AnimSlot::kVictory, true);
        FiguresPlay(*hero, "win", true);
        boss->PlayAnimBoss(AnimSlot::kBossBeaten, false);
        boss->ShowNumberBox(false);
        Burst(&GameManager::eff1);
        co_await Wait(1);
        if (!hero) {
            co_return;
        }
        hero->PlayAnimHero(AnimSlot::kRest, true);
        SetUserPassed();
        // The level is decided: no further move may start while the win screen comes up.
        if (LevelController::Ins) {
            LevelController::Ins->TurnOffColliderPoint();
        }
        PlaySound(SoundId::kPointDone);
        co_await Wait(1);
        if (LevelController::Ins) {
            LevelController::Ins->CallWin();
        }
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kDefeated, false);
    boss->PlayAnimBoss(AnimSlot::kBossRest, true);
    hero->ShowNumberBox(false);
    co_await Wait(2);
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

Co RoutePoint::UserVsPrisoner() {
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    hero->PlayAnimHero(AnimSlot::kJoy, false);
    FiguresPlay(*hero, "win", false);
    hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
    Burst(&GameManager::eff1);
    PlaySound(SoundId::kPrisonerFreed);
    hero->AddChildUser(1, FigureTemplate());
    if (Character* unit = charPoint.Get()) {
        unit->gameObject->SetActive(false);
    }
    co_await Wait(1.6);
    if (hero) {
        HeroMovesOn(*this, *hero);
    }
}

Co RoutePoint::UserGetItemx2() {
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    Burst(&GameManager::eff1);
    hero->PlayAnimHero(AnimSlot::kJoy, false);
    hero->SetNumUser(BasicMethod::DoubleArmy(hero->armyNumber));
    if (Character* unit = charPoint.Get()) {
        unit->gameObject->SetActive(false);
    }
    PlaySound(SoundId::kItemX2);
    co_await Wait(1.6);
    if (hero) {
        HeroMovesOn(*this, *hero);
    }
}

Co RoutePoint::UserTrapped() {
    Ref<Character> hero(Hero());
    if (!hero) {
        co_return;
    }
    PlaySound(SoundId::kTrap);
    hero->SetNumUser(BasicMethod::AddArmy(hero->armyNumber, armyNumber));
    if (Character* unit = charPoint.Get()) {
        unit->ShowNumberBox(false);
    }
    if (hero->armyNumber <= 0) {
        hero->PlayAnimHero(AnimSlot::kDefeated, false);
        co_await Wait(3);
        if (LevelController::Ins) {
            LevelController::Ins->CallLose();
        }
        co_return;
    }
    SetUserPassed();
    hero->PlayAnimHero(AnimSlot::kRest, true);
    CheckArrowUser();
}

Co RoutePoint::LoseRoutine() {
    Ref<Character> hero(Hero());
    if (hero) {
        hero->PlayAnimHero(AnimSlot::kStuck, true);
        hero->ShowNumberBox(false);
        FiguresPlay(*hero, "die", false);
    }
    co_await Wait(2);
    if (LevelController::Ins) {
        LevelController::Ins->CallLose();
    }
}

}  // namespace zx
