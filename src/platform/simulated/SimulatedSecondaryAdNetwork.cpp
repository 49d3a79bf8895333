/*
 * Simulates the secondary network, where named placements load by themselves and one listener
 * hears about all of them. After Initialize, the tick completes the initialisation, fills the
 * placements, puts up a wanted banner and runs the current show. A show empties its placement, and
 * Finish starts the refill. Calls from the game mostly set state or queue work that the next tick
 * picks up.
 */
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/Log.h"
#include "engine/scene/Time.h"
#include "platform/simulated/SimulatedAdCore.h"

namespace zx {
namespace {

double Now() {
    return Time::realtimeSinceStartup;
}

// The placements this game's account has; each refills after a show.
const char* const kFullPlacements[] = {"video", "rewardedVideo"};

}  // namespace

struct SimulatedSecondaryAdNetwork::Core : SimulatedAdCore {
    // The seed is one higher than the primary network's, so equal settings do not give both
    // networks the same run of fills.
    explicit Core(const SimulatedAdSettings& s) : SimulatedAdCore(s, s.seed + 1, "Secondary") {}

    SecondaryAdsListener listener;

    std::optional<double> initAt;  // when initialisation completes
    bool initialized = false;
    // While loading, readyAt is set; once filled, only ready is. During the placement's own show
    // neither is, so it does not refill until Finish.
    struct Placement {
        bool ready = false;
        std::optional<double> readyAt;
    };
    std::map<std::string, Placement> placements;

    struct Show {
        std::string placement;
        double startedAt = 0;
        bool started = false;
    };
    std::optional<Show> show;

    bool bannerWanted = false;
    std::optional<double> bannerAt;
    bool bannerShown = false;
    BannerOptions bannerOptions;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;

    void Reload(const std::string& placement) {
        Placement& p = placements[placement];
        p.ready = false;
        p.readyAt = Now() + settings.loadLatency;
    }

    // Needs a show to be set, and copies the placement's name because the reset destroys it. The
    // listener is called last, when the show is cleared and the refill is under way, so its
    // handler meets a settled state.
    void Finish(ShowResult result) {
        std::string placement = show->placement;
        show.reset();
        screen.HideFull();
        Reload(placement);
        if (listener.onDidFinish) {
            listener.onDidFinish(placement, result);
        }
    }

    void StepInit() {
        if (initialized || !initAt || Now() < *initAt) {
            return;
        }
        initialized = true;
        // Loading starts only now: with both latencies at 0.5, a placement is ready about one
        // second after Initialize.
        for (const char* placement : kFullPlacements) {
            Reload(placement);
        }
    }

    void StepPlacements() {
        for (auto& [name, p] : placements) {
            if (!p.readyAt || Now() < *p.readyAt) {
                continue;
            }
            if (Fill()) {
                p.readyAt.reset();
                // Settled before onReady, whose handler may call Show and so clear the flag again.
                p.ready = true;
                if (listener.onReady) {
                    listener.onReady(name);
                }
            } else {
                // No fill: the network keeps asking.
                p.readyAt = Now() + std::max(settings.loadLatency, 0.5);
            }
        }
    }

    // Asks for a fill until it gets one or HideBanner withdraws the wish.
    void StepBanner() {
        if (!bannerWanted || bannerShown || !bannerAt || Now() < *bannerAt) {
            return;
        }
        if (!Fill()) {
            bannerAt = Now() + std::max(settings.loadLatency, 0.5);
            return;
        }
        bannerAt.reset();
        bannerShown = true;
        // The tick belongs to the Core, so a tick that can no longer be locked means `this` is
        // gone and the tap is dropped.
        std::weak_ptr<std::function<void()>> weak = tick;
        screen.ShowBanner("Secondary network banner", [this, weak] {
            if (weak.lock()) {
                pending.push_back([this] { ClickBanner(); });
            }
        });
    }

    // Runs from the queue, so it checks again that the banner has not been hidden since the tap.
    void ClickBanner() {
        if (bannerShown && bannerOptions.clickCallback) {
            bannerOptions.clickCallback();
        }
    }

    // Each way out of a show goes through Finish with one result, and the reward is for the
    // listener to judge from it; there is no separate reward event.
    void RunShow() {
        if (!show) {
            actions.clear();
            return;
        }
        if (!show->started) {
            show->started = true;
            OpenFull(show->placement == "video" ? "Interstitial" : "Rewarded video");
            if (listener.onDidStart) {
                listener.onDidStart(show->placement);
            }
        }
        double elapsed = Now() - show->startedAt;
        bool watched = elapsed >= settings.adLength;
        std::vector<AdAction> now;
        // Actions queued by a handler during the loop stay for the next tick.
        now.swap(actions);
        for (AdAction action : now) {
            if (!show) {
                break;
            }
            switch (action) {
                case AdAction::Reward:
                case AdAction::Finish:
                    Finish(ShowResult::Finished);
                    break;
                case AdAction::Skip:
                    Finish(ShowResult::Skipped);
                    break;
                case AdAction::Close:
                    // Closing counts as finished once the ad has played to its end.
                    Finish(watched ? ShowResult::Finished : ShowResult::Skipped);
                    break;
                case AdAction::Fail:
                    Finish(ShowResult::Failed);
                    break;
                case AdAction::Click:
                    Log::Info("secondary ad network: a tap on a full-screen ad does nothing");
                    break;
            }
        }
        if (!show) {
            return;
        }
        if (settings.player == "watch" && watched) {
            Finish(ShowResult::Finished);
        } else if (settings.player == "close" && elapsed >= settings.closeAfter) {
            // With closeAfter 1 and adLength 5 the result is Skipped; with closeAfter 6 it is
            // Finished, as the ad had played out by then.
            Finish(watched ? ShowResult::Finished : ShowResult::Skipped);
        } else {
            ShowCountdown(elapsed, show->placement == "rewardedVideo");
        }
    }

    // Placements come before the show, so an ad shown from onReady opens in the same tick, while
    // one that finishes here refills in a later tick at the earliest.
    void Tick() {
        RaisePending();
        StepInit();
        StepPlacements();
        StepBanner();
        RunShow();
    }
};

SimulatedSecondaryAdNetwork::SimulatedSecondaryAdNetwork(const SimulatedAdSettings& settings)
    : core_(std::make_shared<Core>(settings)) {
    Core* core = core_.get();
    // A plain pointer, since the Core owns the tick and a shared one would keep both alive in a
    // cycle.
    core_->tick = std::make_shared<std::function<void()>>([core] { core->Tick(); });
}

SimulatedSecondaryAdNetwork::~SimulatedSecondaryAdNetwork() = default;

bool SimulatedSecondaryAdNetwork::IsSupported() const {
    return core_->settings.supported;
}

void SimulatedSecondaryAdNetwork::Initialize(const std::string& gameId) {
    // On an unsupported network initialisation never begins, so no placement gets ready and
    // ShowBanner turns requests away.
    if (!IsSupported()) {
        return;
    }
    core_->Wake();
    // initAt is kept after it has passed, so a repeated call neither restarts the wait nor reloads
    // the placements.
    if (!core_->initAt) {
        Log::Info("secondary ad network: initialising for " + gameId);
        core_->initAt = Now() + core_->settings.initLatency;
    }
}

bool SimulatedSecondaryAdNetwork::IsInitialized() const {
    return core_->initialized;
}

// False for all placements while a full-screen ad is up; Show relies on this not to replace the
// running one.
bool SimulatedSecondaryAdNetwork::IsReady(const std::string& placementId) const {
    auto it = core_->placements.find(placementId);
    return core_->initialized && !core_->show && it != core_->placements.end() && it->second.ready;
}

void SimulatedSecondaryAdNetwork::Show(const std::string& placementId) {
    Core& core = *core_;
    core.Wake();
    if (!IsReady(placementId)) {
        Log::Info("secondary ad network: placement " + placementId + " is not ready");
        // Queued so that the listener is not called from inside Show. The error comes first, then
        // a Failed finish, so a caller waiting for onDidFinish still gets it.
        core.pending.push_back([&core, placementId] {
            if (core.listener.onDidError) {
                core.listener.onDidError("placement " + placementId + " is not ready");
            }
            if (core.listener.onDidFinish) {
                core.listener.onDidFinish(placementId, ShowResult::Failed);
            }
        });
        return;
    }
    core.placements[placementId].ready = false;
    // The play time counts from this call; the overlay and onDidStart follow in the tick.
    core.show = Core::Show{placementId, Now(), false};
}

void SimulatedSecondaryAdNetwork::SetListener(SecondaryAdsListener listener) {
    core_->listener = std::move(listener);
}

void SimulatedSecondaryAdNetwork::SetBannerPosition(BannerPosition position) {
    core_->bannerPosition = position;
}

void SimulatedSecondaryAdNetwork::ShowBanner(const std::string& placementId, BannerOptions options) {
    Core& core = *core_;
    core.Wake();
    // A request before initialisation is dropped, not remembered, so the caller has to ask again.
    if (!core.initialized) {
        Log::Info("secondary ad network: banner " + placementId + " asked before initialisation");
        return;
    }
    // Replaced even while a banner is up, so its next click uses the new callback.
    core.bannerOptions = std::move(options);
    core.bannerWanted = true;
    // A banner already up or on its way needs no new request, and repeated calls do not push its
    // time back.
    if (!core.bannerShown && !core.bannerAt) {
        core.bannerAt = Now() + core.settings.loadLatency;
    }
}

void SimulatedSecondaryAdNetwork::HideBanner(bool) {
    Core& core = *core_;
    core.bannerWanted = false;
    // Cancels a banner still waiting for its fill as well as one on screen.
    core.bannerAt.reset();
    core.bannerShown = false;
    core.screen.HideBanner();
}

AdScreenState SimulatedSecondaryAdNetwork::OnScreen() const {
    AdScreenState state;
    if (core_->show) {
        // IsReady lets through only the two known placements, so whatever is not "video" is the
        // rewarded one.
        state.fullScreen = core_->show->placement == "video" ? "interstitial" : "rewarded";
        state.text = core_->screen.CountdownText();
    }
    state.banner = core_->bannerShown;
    return state;
}

bool SimulatedSecondaryAdNetwork::Act(AdAction action) {
    if (!core_->show) {
        return false;
    }
    core_->actions.push_back(action);
    return true;
}

bool SimulatedSecondaryAdNetwork::ClickBanner() {
    if (!core_->bannerShown) {
        return false;
    }
    Core* core = core_.get();
    // The Core's own ClickBanner runs in the next tick, so true means a banner was up at the tap,
    // not that a callback ran.
    core_->pending.push_back([core] { core->ClickBanner(); });
    return true;
}

}  // namespace zx
