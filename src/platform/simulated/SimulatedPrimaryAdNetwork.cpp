/*
 * Simulates the primary network with one shared Core, which the ad objects reach through weak
 * pointers. An ad's LoadAd only marks its load as running; the tick later decides the fill and
 * raises the result. Show hands the Core a bundle of callbacks, and RunShow opens the overlay,
 * gives the reward and closes it on later steps of the tick. Player input is queued by Act and
 * ClickBanner and takes effect in the tick as well. Only one full-screen ad can be up at a time,
 * and the banners share one strip.
 */
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"

#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "core/Log.h"
#include "engine/scene/Time.h"
#include "platform/simulated/SimulatedAdCore.h"

namespace zx {
namespace {

// Idle goes to Loading on a request, then to Loaded on a fill or back to Idle without one, so a
// failed load can be asked for again.
enum class LoadState { Idle, Loading, Loaded };

double Now() {
    return Time::realtimeSinceStartup;
}

}  // namespace

// One ad object's load cycle, shared by the three kinds.
struct SimLoad {
    LoadState state = LoadState::Idle;
    // Has a meaning only while the state is Loading.
    double readyAt = 0;
};

struct SimulatedPrimaryAdNetwork::Core : SimulatedAdCore {
    explicit Core(const SimulatedAdSettings& s) : SimulatedAdCore(s, s.seed, "Primary") {}

    // The Core knows the ad on screen only through these callbacks. RunShow and Close call them
    // without testing for empty ones, so all must be set before Start; calling an empty
    // std::function throws.
    struct Show {
        std::function<void()> opening, rewarded, closed, leaving;
        std::function<bool()> alive;
        std::string kind;  // "interstitial" or "rewarded"
        double startedAt = 0;
        bool opened = false;
        bool rewardGiven = false;
    };
    std::optional<Show> show;
    // Each live ad object registers its load step and, for banners, its strip.
    std::vector<std::function<bool()>> loadSteps;  // false once the object is gone
    // Set by the banner that last put up the strip. Taps go through it, so they reach that banner.
    std::function<void()> bannerClick;

    // Wakes the driver first, because without a running tick the load would never end. With a
    // latency of 0.5, a load begun at 10.0 ends in the first tick at 10.5 or later.
    void Begin(SimLoad& load) {
        Wake();
        if (load.state == LoadState::Loading) {
            return;
        }
        load.state = LoadState::Loading;
        load.readyAt = Now() + settings.loadLatency;
    }

    // True when the load ended now, with its result in `filled`.
    bool Step(SimLoad& load, bool& filled) {
        if (load.state != LoadState::Loading || Now() < load.readyAt) {
            return false;
        }
        // The fill is drawn when the latency ends, not when the load is asked for, so the random
        // sequence follows the order in which loads end.
        filled = Fill();
        load.state = filled ? LoadState::Loaded : LoadState::Idle;
        return true;
    }

    // Only records the show; the overlay opens in the next RunShow. A second show is refused while
    // one is set, which lets RunShow keep using the current one after its handlers have run.
    void Start(Show next) {
        if (show) {
            Log::Info("primary ad network: an ad is already on screen");
            return;
        }
        Wake();
        next.startedAt = Now();
        show = std::move(next);
    }

    // Needs a show to be set. The show is moved out and cleared before any handler runs, so a
    // handler of the closed event can start the next ad. The reward, if still owed, comes before
    // the closed event, and rewardGiven keeps it from being raised twice.
    void Close(bool reward) {
        Show ended = std::move(*show);
        show.reset();
        screen.HideFull();
        if (!ended.alive()) {
            return;
        }
        if (reward && ended.kind == "rewarded" && !ended.rewardGiven) {
            ended.rewarded();
        }
        ended.closed();
    }

    // Moves the current show on by one tick: open, reward, the player's actions, then the
    // automatic player.
    void RunShow() {
        if (!show) {
            // Actions left from an ad that has gone must not reach a later one.
            actions.clear();
            return;
        }
        // The ad object was destroyed or released while showing: the overlay goes and no closed
        // event is raised.
        if (!show->alive()) {
            show.reset();
            screen.HideFull();
            return;
        }
        if (!show->opened) {
            show->opened = true;
            OpenFull(show->kind == "rewarded" ? "Rewarded video" : "Interstitial");
            show->opening();
        }
        double elapsed = Now() - show->startedAt;
        bool watched = elapsed >= settings.adLength;
        // The reward is raised when the ad has played to its end, not when it closes. With
        // adLength 5, an ad started at 12 earns it in the first tick at 17 or later, and closing
        // it afterwards does not take it back.
        if (watched && show->kind == "rewarded" && !show->rewardGiven) {
            show->rewardGiven = true;
            show->rewarded();
        }
        std::vector<AdAction> now;
        // Takes the queue as it stands, so an action added by a handler during the loop waits for
        // the next tick.
        now.swap(actions);
        for (AdAction action : now) {
            if (!show) {
                break;
            }
            switch (action) {
                case AdAction::Reward:
                case AdAction::Finish:
                    Close(true);
                    break;
                case AdAction::Close:
                case AdAction::Skip:
                case AdAction::Fail:
                    Close(false);
                    break;
                case AdAction::Click:
                    show->leaving();
                    break;
            }
        }
        if (!show) {
            return;
        }
        // No reward needs passing here: a watched ad got it above, and one closed early has not
        // earned it. With closeAfter 1 and adLength 5, the "close" player leaves after one second
        // without a reward.
        if ((settings.player == "watch" && watched) ||
            (settings.player == "close" && elapsed >= settings.closeAfter)) {
            Close(false);
            return;
        }
        ShowCountdown(elapsed, show->kind == "rewarded");
    }

    // The show is handled last, so an ad shown from a load handler opens in the same tick.
    void Tick() {
        RaisePending();
        // Handlers may create ad objects while the steps run; those join after.
        std::vector<std::function<bool()>> steps;
        steps.swap(loadSteps);
        // The predicate does the work: it runs each step once, and a step that answers false is
        // dropped.
        std::erase_if(steps, [](auto& step) { return !step(); });
        steps.insert(steps.end(), std::make_move_iterator(loadSteps.begin()),
                     std::make_move_iterator(loadSteps.end()));
        loadSteps = std::move(steps);
        RunShow();
    }
};

namespace {

using Core = SimulatedPrimaryAdNetwork::Core;

// Raises one of the ad's events, if the ad is still there by then.
template <class Ad, class Owner>
std::function<void()> Raiser(std::weak_ptr<Ad> self, Event<> Owner::*event) {
    // Locking holds the ad for the length of the call, so a handler may release the last outside
    // reference to it.
    return [self, event] {
        if (auto ad = self.lock()) {
            (ad.get()->*event).Raise();
        }
    };
}

// A show of the ad that raises its opening, closed and leaving events; no reward unless one is set.
template <class Ad>
Core::Show ShowOf(const std::weak_ptr<Ad>& self, std::string kind) {
    Core::Show show;
    show.kind = std::move(kind);
    show.opening = Raiser(self, &Ad::OnAdOpening);
    show.closed = Raiser(self, &Ad::OnAdClosed);
    show.leaving = Raiser(self, &Ad::OnAdLeavingApplication);
    // A callable that does nothing, so Close and RunShow need not ask whether there is a reward.
    show.rewarded = [] {};
    return show;
}

// Must be owned by a shared_ptr, as Show takes a weak reference to itself. The Core is held weakly
// too, so an interstitial that outlives the network just stops responding.
class SimInterstitial : public PrimaryInterstitial, public std::enable_shared_from_this<SimInterstitial> {
  public:
    SimInterstitial(std::weak_ptr<Core> core, std::string unitId)
        : core_(std::move(core)), unitId_(std::move(unitId)) {}

    const std::string& UnitId() const override { return unitId_; }
    void LoadAd() override {
        auto core = core_.lock();
        if (core && !destroyed_ && load_.state == LoadState::Idle) {
            core->Begin(load_);
        }
    }
    bool IsLoaded() const override { return !destroyed_ && load_.state == LoadState::Loaded; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) {
            return;
        }
        // One load serves one show; LoadAd must be called again for the next.
        load_.state = LoadState::Idle;
        std::weak_ptr<SimInterstitial> self = weak_from_this();
        Core::Show show = ShowOf(self, "interstitial");
        show.alive = [self] {
            auto ad = self.lock();
            return ad && !ad->destroyed_;
        };
        core->Start(std::move(show));
    }
    // Only sets the flag. The next tick drops the load step, and takes the overlay down if this ad
    // is showing.
    void Destroy() override { destroyed_ = true; }

    // Called each tick; false once the object is gone.
    bool StepLoad(Core& core) {
        if (destroyed_) {
            return false;
        }
        bool filled = false;
        if (core.Step(load_, filled)) {
            // The state has already changed, so a handler that asks IsLoaded sees the result of
            // this load.
            RaiseLoadEnd(filled);
        }
        return true;
    }

  private:
    std::weak_ptr<Core> core_;
    std::string unitId_;
    SimLoad load_;
    bool destroyed_ = false;
};

// Unlike the interstitial it has no Destroy, so its load step stays for good and one object serves
// load after load. The unit id is taken only when a load really begins.
class SimRewardedVideo : public PrimaryRewardedVideo, public std::enable_shared_from_this<SimRewardedVideo> {
  public:
    explicit SimRewardedVideo(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    void LoadAd(const std::string& unitId) override {
        auto core = core_.lock();
        if (core && load_.state == LoadState::Idle) {
            unitId_ = unitId;
            core->Begin(load_);
        }
    }
    bool IsLoaded() const override { return load_.state == LoadState::Loaded; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) {
            return;
        }
        load_.state = LoadState::Idle;
        std::weak_ptr<SimRewardedVideo> self = weak_from_this();
        Core::Show show = ShowOf(self, "rewarded");
        show.rewarded = Raiser(self, &SimRewardedVideo::OnAdRewarded);
        show.alive = [self] { return !self.expired(); };
        core->Start(std::move(show));
    }

    bool StepLoad(Core& core) {
        bool filled = false;
        if (core.Step(load_, filled)) {
            RaiseLoadEnd(filled);
        }
        return true;
    }

  private:
    std::weak_ptr<Core> core_;
    std::string unitId_;
    SimLoad load_;
};

// A banner's load and its visibility are separate: it can load while hidden and appears on Show.
// Once filled it stays Loaded, so further LoadAd calls do nothing.
class SimBanner : public PrimaryBanner, public std::enable_shared_from_this<SimBanner> {
  public:
    SimBanner(std::weak_ptr<Core> core, std::string unitId, AdSize size)
        : core_(std::move(core)), unitId_(std::move(unitId)), size_(size) {}

    const std::string& UnitId() const override { return unitId_; }
    AdSize Size() const override { return size_; }
    void LoadAd() override {
        auto core = core_.lock();
        if (core && !destroyed_ && load_.state == LoadState::Idle) {
            core->Begin(load_);
        }
    }
    void Show() override {
        hidden_ = false;
        Refresh();
    }
    void Hide() override {
        hidden_ = true;
        Refresh();
    }
    void Destroy() override {
        destroyed_ = true;
        Refresh();
    }

    bool Visible() const { return !destroyed_ && !hidden_ && load_.state == LoadState::Loaded; }

    bool StepLoad(Core& core) {
        if (destroyed_) {
            return false;
        }
        bool filled = false;
        if (core.Step(load_, filled)) {
            // The strip is up before the load event is raised, so handlers find the banner already
            // showing.
            Refresh();
            RaiseLoadEnd(filled);
        }
        return true;
    }

    // A tap opens the advertiser's page: the ad opens, the application is left, and on return it closes.
    void Click() {
        OnAdOpening.Raise();
        OnAdLeavingApplication.Raise();
        OnAdClosed.Raise();
    }

  private:
    // Brings the strip in line with Visible after a change. A visible banner puts the strip up
    // afresh and takes over its clicks. One that never put it up leaves it alone, so hiding a
    // banner that is still loading does not remove another's.
    void Refresh() {
        auto core = core_.lock();
        if (!core) {
            return;
        }
        if (Visible()) {
            std::weak_ptr<SimBanner> self = weak_from_this();
            // Visible is asked again when the click is raised, since the banner may be hidden or
            // destroyed between the tap and the tick.
            core->bannerClick = [self] {
                if (auto banner = self.lock(); banner && banner->Visible()) {
                    banner->Click();
                }
            };
            std::weak_ptr<Core> weakCore = core_;
            core->screen.ShowBanner("Primary network banner", [weakCore] {
                if (auto c = weakCore.lock(); c && c->bannerClick) {
                    c->pending.push_back(c->bannerClick);
                }
            });
            shownOnStrip_ = true;
        } else if (shownOnStrip_) {
            core->screen.HideBanner();
            core->bannerClick = nullptr;
            shownOnStrip_ = false;
        }
    }

    std::weak_ptr<Core> core_;
    std::string unitId_;
    AdSize size_;
    SimLoad load_;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool shownOnStrip_ = false;
};

// Steps the ad's load on every tick for as long as anyone holds the ad.
template <class Ad>
void AddLoadStep(Core& core, const std::shared_ptr<Ad>& ad) {
    std::weak_ptr<Ad> weak = ad;
    // The plain Core pointer holds because the step is stored in that same Core. The ad is held
    // weakly, so the step does not keep it alive.
    core.loadSteps.push_back([weak, at = &core] {
        auto live = weak.lock();
        return live && live->StepLoad(*at);
    });
}

}  // namespace

SimulatedPrimaryAdNetwork::SimulatedPrimaryAdNetwork(const SimulatedAdSettings& settings)
    : core_(std::make_shared<Core>(settings)) {
    Core* core = core_.get();
    // The Core owns the tick, so capturing a shared_ptr here would make a cycle and neither would
    // be freed. When the Core goes, the tick goes too and the driver's weak pointer finds nothing
    // to run.
    core_->tick = std::make_shared<std::function<void()>>([core] { core->Tick(); });
}

SimulatedPrimaryAdNetwork::~SimulatedPrimaryAdNetwork() = default;

// Starts the driver only; loads do not wait for this call, since Begin wakes the driver as well.
void SimulatedPrimaryAdNetwork::Initialize(const std::string& appId) {
    Log::Info("primary ad network: initialised for " + appId);
    core_->Wake();
}

std::shared_ptr<PrimaryInterstitial> SimulatedPrimaryAdNetwork::CreateInterstitial(
    const std::string& unitId) {
    auto ad = std::make_shared<SimInterstitial>(core_, unitId);
    AddLoadStep(*core_, ad);
    return ad;
}

std::shared_ptr<PrimaryRewardedVideo> SimulatedPrimaryAdNetwork::RewardedVideo() {
    if (!rewarded_) {
        auto video = std::make_shared<SimRewardedVideo>(core_);
        Core* core = core_.get();
        // This step holds the video strongly, unlike those of the other ads. That makes no cycle,
        // because the video refers to the Core weakly.
        core_->loadSteps.push_back([video, core] { return video->StepLoad(*core); });
        rewarded_ = video;
    }
    return rewarded_;
}

std::shared_ptr<PrimaryBanner> SimulatedPrimaryAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                                       AdPosition) {
    auto banner = std::make_shared<SimBanner>(core_, unitId, size);
    AddLoadStep(*core_, banner);
    return banner;
}

AdScreenState SimulatedPrimaryAdNetwork::OnScreen() const {
    AdScreenState state;
    // A show counts from Start on, so until the overlay opens in the tick the kind is given with
    // an empty text.
    if (core_->show) {
        state.fullScreen = core_->show->kind;
        state.text = core_->screen.CountdownText();
    }
    state.banner = core_->screen.BannerShown();
    return state;
}

bool SimulatedPrimaryAdNetwork::Act(AdAction action) {
    if (!core_->show) {
        return false;
    }
    // True means the action is queued, not that it has taken effect.
    core_->actions.push_back(action);
    return true;
}

bool SimulatedPrimaryAdNetwork::ClickBanner() {
    if (!core_->screen.BannerShown() || !core_->bannerClick) {
        return false;
    }
    core_->pending.push_back(core_->bannerClick);
    return true;
}

}  // namespace zx
