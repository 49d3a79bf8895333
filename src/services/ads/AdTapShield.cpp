#include "services/ads/AdTapShield.h"

#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "platform/ads/AdServices.h"

namespace zx {
namespace {

// Above the ad networks' own overlays.
constexpr int kShieldSortingOrder = 2000;
// Wider and taller than any window's view of the canvas, so the sides of a wide window are covered too.
constexpr float kShieldCover = 8;

}  // namespace

void AdTapShield::Raise() {
    if (!Engine::Exists()) {
        return;
    }
    GameObject* root = NewObject("AdTapShield");
    Engine::Get().DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kShieldSortingOrder;
    GameObject* cover = NewObject("AdTapCover", root);
    auto* image = cover->AddComponent<Image>();
    image->size = {kCanvasWidth * kShieldCover, kCanvasHeight * kShieldCover};
    image->color = {0, 0, 0, 0};
    // A button with nothing to do: it takes the press so nothing under it does.
    cover->AddComponent<Button>();
    root->AddComponent<AdTapShield>()->raisedAt_ = Time::realtimeSinceStartup;
}

void AdTapShield::Update() {
    // It goes with an ad closed early, so the game's next tap is the game's.
    bool adUp = AdServices::FullScreenShown();
    adSeen_ = adSeen_ || adUp;
    if (Time::realtimeSinceStartup - raisedAt_ >= kGuardSeconds || (adSeen_ && !adUp)) {
        Engine::Get().Destroy(gameObject);
    }
}

}  // namespace zx
