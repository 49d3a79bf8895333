#include "game/board/BoardTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"

namespace zx {
namespace {

// Deep orange: it reads over the bright face a chosen button turns.
constexpr Color kTrailColor{0.95f, 0.38f, 0.08f, 0.95f};

}  // namespace

void BoardTrail::Update() {
    BoardButtonGroup* path = group.Get();
    if (!path) {
        return;
    }
    std::vector<const BoardButton*> now;
    for (const Ref<BoardButton>& button : path->lstBtnCharChoose) {
        now.push_back(button.Get());
    }
    if (now != drawn_) {
        drawn_ = std::move(now);
        Redraw();
    }
}

// Steps on a board run along a row or a column, so the trail is upright bars. Each step is drawn as two
// halves, each on its own button just above the button's face and below its figure and number, so neither
// a later button nor the trail hides what the buttons say.
void BoardTrail::Redraw() {
    for (const Ref<Image>& bar : bars_) {
        if (bar) {
            Destroy(bar->gameObject);
        }
    }
    bars_.clear();
    auto half = [this](const BoardButton& on, Vector3 towards) {
        Vector3 d = (towards - on.gameObject->transform.localPosition) * 0.5f;
        GameObject* object = NewObject("TrailBar", on.gameObject);
        object->SetSiblingIndex(0);
        object->transform.localPosition = d * 0.5f;
        auto* bar = object->AddComponent<Image>();
        bar->size = {std::abs(d.x) + kWidth, std::abs(d.y) + kWidth};
        bar->color = kTrailColor;
        bar->raycastTarget = false;
        bars_.emplace_back(bar);
    };
    for (size_t i = 1; i < drawn_.size(); ++i) {
        if (!drawn_[i - 1] || !drawn_[i]) {
            continue;
        }
        half(*drawn_[i - 1], drawn_[i]->gameObject->transform.localPosition);
        half(*drawn_[i], drawn_[i - 1]->gameObject->transform.localPosition);
    }
}

}  // namespace zx
