// What a simulated ad network draws: a full-screen overlay with a countdown and a close button, and a
// banner strip at the bottom. Both sit on their own canvases above the game and survive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

// Runs a tick each frame from a behaviour's Update, for as long as the tick lives.
class SimulatedAdDriver : public Behaviour {
  public:
    std::weak_ptr<std::function<void()>> tick;
    void Update() override {
        if (auto run = tick.lock()) {
            (*run)();
        }
    }
};

class SimulatedAdScreen {
  public:
    explicit SimulatedAdScreen(std::string network) : network_(std::move(network)) {}
    ~SimulatedAdScreen();
    SimulatedAdScreen(const SimulatedAdScreen&) = delete;
    SimulatedAdScreen& operator=(const SimulatedAdScreen&) = delete;

    // Main thread: makes sure the live engine has the object that runs `tick` every frame.
    void EnsureDriver(const std::shared_ptr<std::function<void()>>& tick);

    void ShowFull(const std::string& title, std::function<void()> onClose, std::function<void()> onClick);
    void SetCountdown(const std::string& text);
    void HideFull();
    bool FullShown() const { return static_cast<bool>(full_); }
    std::string CountdownText() const { return countdown_ ? countdown_->text : std::string(); }

    void ShowBanner(const std::string& label, std::function<void()> onClick);
    void HideBanner();
    bool BannerShown() const { return static_cast<bool>(banner_); }

  private:
    std::string network_;
    Ref<GameObject> driver_;
    Ref<GameObject> full_;
    Ref<Text> countdown_;
    Ref<GameObject> banner_;
};

}  // namespace zx
