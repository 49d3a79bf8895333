#include "ui/UIController.h"

namespace zx {

UIController* UIController::Ins = nullptr;

void UIController::Awake() {
    Ins = this;
}

void UIController::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

void UIController::ShowWin() {}

void UIController::ShowLose() {}

void UIController::ShowLevel() {}

void UIController::ShowProgressGp() {}

}  // namespace zx
