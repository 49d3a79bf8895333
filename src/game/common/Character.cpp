/*
 * Runs a unit's number label and slot animations and, for the hero, the figures that trail him.
 * AddChildUser spawns figures and ties them to the hero through `parent`; MoveChild gives each a
 * stand position and a target and raises isCanMove. While the hero's isUserMove is set they close
 * in on him, and once it is clear their own Update starts the move to the stand position. Where
 * that move ends, the target's kind picks attack, cheer or death.
 */
#include "game/common/Character.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/common/AnimSlot.h"
#include "game/common/BasicMethod.h"

namespace zx {
namespace {

// A figure this close to the walking hero waits instead of crowding him.
constexpr float kFollowGap = 0.5f;
// Largest offset of a new figure from the hero along x and along y.
constexpr float kStandSpread = 0.2f;

}  // namespace

void Character::Update() {
    if (isSoldierDie) {
        return;
    }
    if (parent) {
        FollowHero();
    }
    // Comes after the follow step, so the depth matches the height the figure has just reached.
    BasicMethod::SetZFollowY(transform());
}

void Character::FollowHero() {
    Character* hero = parent.Get();
    if (hero && hero->isUserMove) {
        Vector3 own = transform().Position();
        Vector3 target = hero->transform().Position();
        if (Vector2::Distance(own.XY(), target.XY()) > kFollowGap) {
            // The share of the remaining way covered this frame: speed 2 and a 0.02 s frame give
            // 4%. The cap at 1 keeps a long frame from carrying the figure past the hero.
            float factor = std::min(1.0f, speedChild * static_cast<float>(Time::deltaTime));
            Vector3 blended = Vector3::Lerp(own, target, factor);
            blended.z = own.z;
            transform().SetPosition(blended);
        }
    } else if (isCanMove) {
        // Cleared first, so one MoveChild order starts one move and not a new one each frame. This
        // branch also runs when the hero no longer exists.
        isCanMove = false;
        MoveToPosPoint();
    }
}

void Character::SetCharacter(int num) {
    // ShowNumberBox and BadgeSpacing skip a unit while this is unset.
    numberBox = gameObject->FindDeep("Number_Box");
    SetNumUser(num);
}

void Character::SetNumUser(int num) {
    armyNumber = num;
    if (TextMesh* label = txtArmyNum.Get()) {
        label->text = std::to_string(num);
    }
}

void Character::AddChildUser(int num, const PrefabRef& figureTemplate) {
    if (num <= 0 || !figureTemplate) {
        return;
    }
    for (int i = 0; i < num; ++i) {
        // With two figures present, a request for three adds two and drops the third without an
        // error.
        if (lstCharChildUser.size() >= kMaxFigures) {
            continue;
        }
        // The copy becomes the hero's sibling, not his child: his moves do not drag it along, and
        // the local positions of both can be compared and added.
        GameObject* copy = Instantiate(figureTemplate, gameObject->Parent());
        Character* figure = copy->GetComponent<Character>();
        if (!figure) {
            Log::Error("the soldier template has no Character; no figure added");
            Destroy(copy);
            return;
        }
        float rx = Random::Range(-kStandSpread, kStandSpread);
        float ry = Random::Range(-kStandSpread, kStandSpread);
        posNearUser1 = {rx, ry, 0};
        copy->transform.localPosition = transform().localPosition + posNearUser1;
        // Depends on the order of the template's children: whatever sits at index 0 is hidden on
        // the copy.
        if (copy->ChildCount() > 0) {
            copy->Child(0)->SetActive(false);
        }
        lstCharChildUser.emplace_back(figure);
        figure->parent = this;
        // Different speeds keep the figures from moving in step as one block.
        figure->speedChild = Random::Range(1.5f, 3.2f);
    }
}

// Skips entries whose object is gone as well as figures marked dead. The result holds plain
// pointers, so use it at once and do not keep it across frames.
std::vector<Character*> Character::LiveFigures() const {
    std::vector<Character*> live;
    for (const Ref<Character>& ref : lstCharChildUser) {
        if (Character* figure = ref.Get(); figure && !figure->isSoldierDie) {
            live.push_back(figure);
        }
    }
    return live;
}

// Figure i gets lstPos[i], and surplus figures or positions are left out. Both lstPos and x are in
// the space the figures' local positions use; a figure level with x faces left.
void Character::MoveChild(const std::vector<Vector3>& lstPos, float x, const Ref<Character>& target) {
    for (size_t i = 0; i < lstCharChildUser.size() && i < lstPos.size(); ++i) {
        Character* figure = lstCharChildUser[i].Get();
        if (!figure || figure->isSoldierDie) {
            continue;
        }
        figure->posNearUser = lstPos[i];
        figure->isCanMove = true;
        figure->SetFacing(!(x > figure->transform().localPosition.x));
        figure->PlayAnimation(0, "run", true);
        figure->charTarget = target;
    }
}

void Character::MoveToPosPoint() {
    // The figure may be destroyed while the move runs, so the callback holds a Ref and looks it up
    // again instead of keeping `this`.
    Ref<Character> self(this);
    DOLocalMove(transform(), posNearUser, 0.5).SetEase(Ease::Linear).OnComplete([self] {
        Character* figure = self.Get();
        Character* target = figure ? figure->charTarget.Get() : nullptr;
        if (!target) {
            return;
        }
        figure->SetFacing(!(figure->transform().localPosition.x < target->transform().localPosition.x));
        switch (target->typeChar) {
            case TypePoint::Prisoner:
            case TypePoint::Prisoner2:
            case TypePoint::Prisoner3:
            case TypePoint::ItemX2:
                figure->ComboSoldierYeah();
                break;
            case TypePoint::Trap: {
                Character* hero = figure->parent.Get();
                // A figure dies only if it is last in the hero's list when its own move ends.
                // Taking it off the list frees its place under kMaxFigures and ends its orders
                // from MoveChild.
                if (hero && !hero->lstCharChildUser.empty() && hero->lstCharChildUser.back() == figure) {
                    figure->ComboSoldierDie();
                    figure->isSoldierDie = true;
                    hero->lstCharChildUser.pop_back();
                }
                break;
            }
            default:
                figure->ComboSoldierAtk();
                break;
        }
    });
}

void Character::ComboSoldierAtk() {
    using namespace AnimSlot;
    // Each chain opens with a different attack, so figures fighting side by side tend to differ.
    static const std::vector<int> kChains[3] = {{kAttack1, kAttack2, kAttack3, kAttack1},
                                                {kAttack2, kAttack3, kAttack1, kAttack1},
                                                {kAttack3, kAttack1, kAttack2, kAttack1}};
    Ref<Character> self(this);
    // PlaySlotChain plays its slots without looping, so the looped rest has to be started from the
    // final callback.
    PlaySlotChain(kChains[Random::Range(0, 3)], [self] {
        if (Character* figure = self.Get()) {
            figure->PlayAnimMenemy(AnimSlot::kRest, true);
        }
    });
}

void Character::ComboSoldierYeah() {
    int cheer = Random::Range(0, 2) == 0 ? AnimSlot::kVictory : AnimSlot::kJoy;
    PlaySlotChain({cheer, AnimSlot::kRest});
}

void Character::ComboSoldierDie() {
    PlayAnimMenemy(AnimSlot::kDefeated, false);
}

// Plays the first slot and hands the shortened list to the next call as the completion callback:
// {1, 2, 3, 0} plays 1 and goes on with {2, 3, 0}. The empty list runs `then`. If a slot cannot be
// played, its callback is dropped, so the chain stops there and `then` does not run.
void Character::PlaySlotChain(std::vector<int> slots, std::function<void()> then) {
    if (slots.empty()) {
        if (then) {
            then();
        }
        return;
    }
    int first = slots.front();
    slots.erase(slots.begin());
    PlayAnimMenemy(first, false,
                   BindWeak(this, &Character::PlaySlotChain, std::move(slots), std::move(then)));
}

// Returns null without a skeleton, and OnComplete is then discarded, not called.
std::shared_ptr<TrackEntry> Character::PlayAnimation(int trackIndex, const std::string& clipName, bool IsLoop,
                                                     std::function<void()> OnComplete) {
    SkeletonAnimation* skeleton = anim.Get();
    if (!skeleton) {
        return nullptr;
    }
    std::shared_ptr<TrackEntry> entry = skeleton->SetAnimation(trackIndex, clipName, IsLoop);
    if (entry && OnComplete) {
        entry->Complete = [action = std::move(OnComplete)](TrackEntry&) { action(); };
    }
    return entry;
}

// How long lstAnim is depends on the unit, so the id is checked before indexing. Callers get null
// for a bad slot and must allow for it.
std::shared_ptr<TrackEntry> Character::PlaySlot(int id, bool loop, std::function<void()> onComplete) {
    if (id < 0 || static_cast<size_t>(id) >= lstAnim.size()) {
        Log::Error("unit '" + gameObject->name + "' has no animation slot " + std::to_string(id));
        return nullptr;
    }
    return PlayAnimation(0, lstAnim[static_cast<size_t>(id)], loop, std::move(onComplete));
}

std::shared_ptr<TrackEntry> Character::PlayAnimHero(int id, bool loop, std::function<void()> OnComplete) {
    return PlaySlot(id, loop, std::move(OnComplete));
}

std::shared_ptr<TrackEntry> Character::PlayAnimMenemy(int id, bool loop, std::function<void()> OnComplete) {
    return PlaySlot(id, loop, std::move(OnComplete));
}

std::shared_ptr<TrackEntry> Character::PlayAnimBoss(int id, bool loop) {
    return PlaySlot(id, loop, {});
}

std::shared_ptr<TrackEntry> Character::PlayAnimPrisoner(int id, bool loop) {
    return PlaySlot(id, loop, {});
}

void Character::SetFacing(bool left) {
    if (SkeletonAnimation* skeleton = anim.Get()) {
        skeleton->flipX = left;
        skeleton->Initialize(true);
    }
}

void Character::ShowNumberBox(bool shown) {
    if (GameObject* box = numberBox.Get()) {
        box->SetActive(shown);
    }
}

}  // namespace zx
