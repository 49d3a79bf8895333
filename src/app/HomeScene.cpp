#include "app/HomeScene.h"

#include "app/AdsScene.h"
#include "app/RouteScene.h"
#include "app/ScreensScene.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace zx {

void BuildHomeScene(const RunOptions&) {
    BuildAdsParts();
    GameObject* canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildRouteParts(nullptr);
    BuildScreens();
}

}  // namespace zx
