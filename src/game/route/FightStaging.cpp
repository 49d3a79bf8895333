// How a route fight is staged.
#include "game/route/FightStaging.h"

#include <string>

#include "engine/anim/Tween.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"

namespace zx::route {
namespace {

// The two number boxes of a fight stand side by side, each pushed out from the point, so they never cover
// each other. In a boss fight they go under the fighters' feet: the zoomed-in view puts the screen's top
// bar and pills over their heads.
constexpr float kFightNumberGap = 0.05f;     // world x between each box and the point
constexpr float kBossFightNumberY = -0.35f;  // world y from the point, under the feet

}  // namespace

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

void FinishStepIn(Character& hero, Character& enemy) {
    DOKill(hero.gameObject, true);
    DOKill(enemy.gameObject, true);
}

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

}  // namespace zx::route
