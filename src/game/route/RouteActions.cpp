// Small actions the route point's files share.
#include "game/route/RouteActions.h"

#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/route/LevelController.h"

namespace zx::route {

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

// Returns by value because the fallback is a temporary; without a GameManager the caller gets an
// empty reference.
PrefabRef FigureTemplate() {
    return GameManager::Ins ? GameManager::Ins->msoldier : PrefabRef{};
}

// Null when no route level is live or its user reference is empty, so callers must check before
// use.
Character* Hero() {
    return LevelController::Ins ? LevelController::Ins->user.Get() : nullptr;
}

// Does nothing when the hero has no live figures.
void FiguresPlay(Character& hero, const char* animation, bool loop) {
    for (Character* figure : hero.LiveFigures()) {
        figure->PlayAnimation(0, animation, loop);
    }
}

}  // namespace zx::route
