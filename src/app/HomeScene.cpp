/*
 * Builds the home scene in an order set by what the parts need: the canvas comes before the board,
 * which is given it, and the screens before the promo parts, which hang under their main panel.
 * With no screens or no UIController, the promo parts receive null and leave out the small view.
 */
#include "app/HomeScene.h"

#include "app/AdsScene.h"
#include "app/BoardScene.h"
#include "app/DailyScene.h"
#include "app/PromoScene.h"
#include "app/RouteScene.h"
#include "app/ScreensScene.h"
#include "app/ZoneScene.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "ui/UIController.h"

namespace zx {

void BuildHomeScene(const RunOptions&) {
    BuildAdsParts();
    BuildDailyParts();
    GameObject* canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildRouteParts(nullptr);
    BuildZoneParts();
    BuildBoardParts(canvas);
    GameObject* screens = BuildScreens();
    auto* ui = screens ? screens->GetComponent<UIController>() : nullptr;
    BuildPromoParts(ui ? ui->panelMain.Get() : nullptr);
}

}  // namespace zx
