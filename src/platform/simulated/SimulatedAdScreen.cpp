/*
 * Builds and tears down the scene objects an ad network shows, plus the driver object that runs
 * its tick. ShowFull and ShowBanner each clear their earlier canvas, build a new one and keep a
 * Ref to its root, so hiding means destroying one object. Taps only call the handlers passed in;
 * what an ad does is decided by the caller. Destruction goes through DestroyIfLive, which copes
 * with an engine that is already gone.
 */
#include "platform/simulated/SimulatedAdScreen.h"

#include "engine/scene/Engine.h"

namespace zx {
namespace {

// Above every screen of the game.
constexpr int kFullSortingOrder = 1000;
// Lower than the full-screen order, so an overlay covers the banner.
constexpr int kBannerSortingOrder = 900;
constexpr float kBannerHeight = 150;

GameObject* NewCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = NewObject(name);
    Engine::Get().DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

// The box is 1.6 times as high as the font size: a 140 font gets 224 units.
Text* NewText(const std::string& name, GameObject* parent, const std::string& text, float size, Vector3 at) {
    auto* label = NewObject(name, parent)->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->size = {1000, size * 1.6f};
    label->gameObject->transform.localPosition = at;
    return label;
}

// A rectangle drawn with `sprite` (a plain fill when empty) that calls `onClick` when tapped.
GameObject* NewTapArea(const std::string& name, GameObject* parent, const std::string& sprite, Vector2 size,
                       Color color, Vector3 at, std::function<void()> onClick) {
    GameObject* area = NewObject(name, parent);
    auto* image = area->AddComponent<Image>();
    image->sprite = sprite;
    image->size = size;
    image->color = color;
    area->transform.localPosition = at;
    area->AddComponent<Button>()->onClick.Subscribe(std::move(onClick));
    return area;
}

// The engine is asked to destroy only while it exists, since a screen may be destroyed after it.
// The Ref is cleared either way, so FullShown and BannerShown turn false at once.
void DestroyIfLive(Ref<GameObject>& object) {
    if (object && Engine::Exists()) {
        Engine::Get().Destroy(object.Get());
    }
    object = nullptr;
}

}  // namespace

SimulatedAdScreen::~SimulatedAdScreen() {
    DestroyIfLive(full_);
    DestroyIfLive(banner_);
    DestroyIfLive(driver_);
}

// Can be called repeatedly: a driver that is still there ends the call. The driver holds the tick
// weakly, so surviving scene loads does not keep the tick's owner alive.
void SimulatedAdScreen::EnsureDriver(const std::shared_ptr<std::function<void()>>& tick) {
    if (driver_ || !Engine::Exists()) {
        return;
    }
    GameObject* object = NewObject("SimulatedAds" + network_);
    Engine::Get().DontDestroyOnLoad(object);
    object->AddComponent<SimulatedAdDriver>()->tick = tick;
    driver_ = object;
}

void SimulatedAdScreen::ShowFull(const std::string& title, std::function<void()> onClose,
                                 std::function<void()> onClick) {
    HideFull();
    GameObject* root = NewCanvas("AdOverlay" + network_, kFullSortingOrder);
    GameObject* body = NewTapArea("AdBody", root, "", {kCanvasWidth, kCanvasHeight},
                                  {0.06f, 0.07f, 0.12f, 0.97f}, {0, 0, 0}, std::move(onClick));
    NewText("AdNetwork", body, network_ + " network", 56, {0, 420, 0});
    NewText("AdTitle", body, title, 72, {0, 300, 0});
    countdown_ = NewText("AdCountdown", body, "", 140, {0, 0, 0});
    NewText("AdHint", body, "Tap the ad to visit the advertiser", 44, {0, -300, 0});
    // A child of the root, not of the body, so it is a tap area of its own. Its centre lies 110
    // units in from the top and right edges; half its width is 70, which leaves a margin of 40.
    NewTapArea("BtnCloseAd", root, "icon_close", {140, 140}, Color::White(),
               {kCanvasWidth / 2 - 110, kCanvasHeight / 2 - 110, 0}, std::move(onClose));
    full_ = root;
}

void SimulatedAdScreen::SetCountdown(const std::string& text) {
    if (countdown_) {
        countdown_->text = text;
    }
}

void SimulatedAdScreen::HideFull() {
    DestroyIfLive(full_);
    // The label belonged to the destroyed overlay; from here SetCountdown does nothing and
    // CountdownText is empty.
    countdown_ = nullptr;
}

void SimulatedAdScreen::ShowBanner(const std::string& label, std::function<void()> onClick) {
    HideBanner();
    GameObject* root = NewCanvas("AdBanner" + network_, kBannerSortingOrder);
    // The centre is placed so that the strip's lower edge meets the canvas's: -(height - 150) / 2
    // - 75 is -height / 2.
    GameObject* strip =
        NewTapArea("AdBannerStrip", root, "", {kCanvasWidth, kBannerHeight}, {0.95f, 0.95f, 0.9f, 1},
                   {0, -(kCanvasHeight - kBannerHeight) / 2, 0}, std::move(onClick));
    Text* text = NewText("AdBannerLabel", strip, label, 44, {0, 0, 0});
    text->color = {0.2f, 0.2f, 0.25f, 1};
    banner_ = root;
}

void SimulatedAdScreen::HideBanner() {
    DestroyIfLive(banner_);
}

}  // namespace zx
