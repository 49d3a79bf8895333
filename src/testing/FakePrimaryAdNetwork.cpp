/*
 * Plays the network's side of each ad: a test calls CompleteLoad, Close or Click, which set the
 * flags first and then raise the events the game listens to. The network keeps each interstitial
 * and banner it creates, so tests can reach them later and OnScreen can work out the screen from
 * their flags.
 */
#include "testing/FakePrimaryAdNetwork.h"

namespace zx {

void FakePrimaryInterstitial::Show() {
    // The attempt is counted even when nothing is loaded and no ad appears.
    ++shows;
    showing = IsLoaded();
}

void FakePrimaryInterstitial::CompleteLoad(bool filled) {
    loaded = filled;
    // A load may end after Destroy; the listeners then hear nothing, and IsLoaded stays false.
    if (destroyed) {
        return;
    }
    RaiseLoadEnd(filled);
}

void FakePrimaryInterstitial::Close() {
    showing = false;
    // A shown ad is used up, so another load must complete before the next show.
    loaded = false;
    if (!destroyed) {
        OnAdClosed.Raise();
    }
}

void FakePrimaryRewardedVideo::Show() {
    ++shows;
    showing = loaded;
}

void FakePrimaryRewardedVideo::CompleteLoad(bool filled) {
    loaded = filled;
    RaiseLoadEnd(filled);
}

void FakePrimaryRewardedVideo::Close() {
    showing = false;
    loaded = false;
    OnAdClosed.Raise();
}

void FakePrimaryBanner::CompleteLoad(bool filled) {
    loaded = filled;
    // A filled banner appears without a call to Show, even after Hide, and an unfilled load takes
    // it off the screen.
    visible = filled;
    if (destroyed) {
        return;
    }
    RaiseLoadEnd(filled);
}

void FakePrimaryBanner::Click() {
    OnAdOpening.Raise();
    OnAdLeavingApplication.Raise();
    OnAdClosed.Raise();
}

std::shared_ptr<PrimaryInterstitial> FakePrimaryAdNetwork::CreateInterstitial(const std::string& unitId) {
    interstitials.push_back(std::make_shared<FakePrimaryInterstitial>(unitId));
    return interstitials.back();
}

std::shared_ptr<PrimaryBanner> FakePrimaryAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                                  AdPosition) {
    banners.push_back(std::make_shared<FakePrimaryBanner>(unitId, size));
    return banners.back();
}

AdScreenState FakePrimaryAdNetwork::OnScreen() const {
    AdScreenState state;
    for (const auto& ad : interstitials) {
        if (ad->showing) {
            state.fullScreen = "interstitial";
        }
    }
    // Checked after the interstitials, so the rewarded video is the one reported when both are
    // showing.
    if (rewarded->showing) {
        state.fullScreen = "rewarded";
    }
    for (const auto& banner : banners) {
        state.banner = state.banner || (banner->visible && !banner->destroyed);
    }
    return state;
}

FakePrimaryInterstitial* FakePrimaryAdNetwork::LastInterstitial() const {
    // The network keeps ownership; the pointer stays valid while the list holds the ad.
    return interstitials.empty() ? nullptr : interstitials.back().get();
}

FakePrimaryBanner* FakePrimaryAdNetwork::LastBanner() const {
    return banners.empty() ? nullptr : banners.back().get();
}

}  // namespace zx
