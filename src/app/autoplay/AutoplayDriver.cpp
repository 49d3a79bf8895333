/*
 * Runs the game for the bot frame by frame and keeps its clock, which grows by fixedDt per frame
 * whatever the real time taken. Frames and Pointer both go through BeforeFrame first, so silencing
 * the log and closing ads come ahead of each step. Code that advanced the context directly would
 * skip both and leave the clock behind.
 */
#include "app/autoplay/AutoplayDriver.h"

#include "app/GameSession.h"
#include "core/Log.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "platform/ads/AdServices.h"
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"

namespace zx {
namespace {

Graphic* ShownButton(const std::string& name) {
    for (const auto& root : Engine::Get().Roots()) {
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            if (button->gameObject->name == name) {
                // The first name match decides: if it has no Graphic, the result is null and the
                // button counts as not shown.
                return button->gameObject->GetComponent<Graphic>();
            }
        }
    }
    return nullptr;
}

}  // namespace

void AutoplayDriver::Frames(int count) {
    for (int i = 0; i < count && !Application::QuitRequested(); ++i) {
        BeforeFrame();
        context_.RunFrames(1);
        seconds_ += context_.Session().Options().fixedDt;
    }
}

bool AutoplayDriver::WaitUntil(const std::function<bool()>& done, double timeout) {
    double until = seconds_ + timeout;
    // The condition is tested before the deadline, so one that already holds costs no frame, and
    // one met in the last frame still counts.
    while (!done()) {
        if (seconds_ >= until || Application::QuitRequested()) {
            return false;
        }
        Frames(1);
    }
    return true;
}

void AutoplayDriver::Tap(Vector2 screen) {
    Pointer(PointerAction::Kind::Down, screen);
    Pointer(PointerAction::Kind::Up, screen);
}

void AutoplayDriver::Pointer(PointerAction::Kind kind, Vector2 screen) {
    BeforeFrame();
    context_.Pointer(kind, screen);
    // A pointer action counts as one frame, so a Tap adds two frame lengths to the clock.
    seconds_ += context_.Session().Options().fixedDt;
}

bool AutoplayDriver::Click(const std::string& name) {
    Graphic* graphic = ShownButton(name);
    if (!graphic) {
        return false;
    }
    Tap(EventSystem::CanvasToScreen(graphic->CanvasCenter()));
    return true;
}

bool AutoplayDriver::Shown(const std::string& name) const {
    return ShownButton(name) != nullptr;
}

void AutoplayDriver::BeforeFrame() {
    if (quiet_) {
        Log::SetEnabled(false);
    }
    CloseAds();
}

// The player closes an interstitial as soon as it is up; the bot never watches one.
void AutoplayDriver::CloseAds() {
    // The pointer cast gives null for a network that is not the simulated one, and that network is
    // then passed over.
    auto* primary = dynamic_cast<SimulatedPrimaryAdNetwork*>(&AdServices::Primary());
    auto* secondary = dynamic_cast<SimulatedSecondaryAdNetwork*>(&AdServices::Secondary());
    bool primaryUp = primary && !primary->OnScreen().fullScreen.empty();
    bool secondaryUp = secondary && !secondary->OnScreen().fullScreen.empty();
    if (!primaryUp && !secondaryUp) {
        closing_ = false;
        return;
    }
    // A close takes effect in the next frame; one request per ad.
    if (!closing_ &&
        ((primaryUp && primary->Act(AdAction::Close)) || (secondaryUp && secondary->Act(AdAction::Skip)))) {
        // Set only when a network accepted the request; a refusal leaves it clear, so the next
        // frame asks again.
        closing_ = true;
        ++adsClosed_;
    }
}

}  // namespace zx
