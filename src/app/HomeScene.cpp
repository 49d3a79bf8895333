#include "app/HomeScene.h"

#include "platform/Engine.h"
#include "platform/UI.h"

namespace zx {

void BuildHomeScene(const RunOptions&) {
    GameObject* canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
}

}  // namespace zx
