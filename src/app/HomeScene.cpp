#include "app/HomeScene.h"

#include "app/AdsScene.h"
#include "app/BoardScene.h"
#include "app/RouteScene.h"
#include "app/ScreensScene.h"
#include "app/ZoneScene.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"

namespace zx {

void BuildHomeScene(const RunOptions&) {
    BuildAdsParts();
    GameObject* canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildRouteParts(nullptr);
    BuildZoneParts();
    BuildBoardParts(canvas);
    BuildScreens();
}

}  // namespace zx
