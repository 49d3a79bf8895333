/*
 * Stands in for a network with one listener and placements known by name. Show moves a ready
 * placement into `showing`, and Finish empties it and tells the listener. OnScreen reads `showing`
 * and the banner flag.
 */
#include "testing/FakeSecondaryAdNetwork.h"

namespace zx {

void FakeSecondaryAdNetwork::Initialize(const std::string& gameId) {
    initializedWith.push_back(gameId);
    // Once true it stays true; with initializeAtOnce off, the test sets `initialized` itself.
    initialized = initialized || initializeAtOnce;
}

bool FakeSecondaryAdNetwork::IsReady(const std::string& placementId) const {
    auto it = ready.find(placementId);
    return initialized && it != ready.end() && it->second;
}

void FakeSecondaryAdNetwork::Show(const std::string& placementId) {
    shows.push_back(placementId);
    if (IsReady(placementId)) {
        showing = placementId;
        // Each show uses up the readiness, so the test must mark the placement ready again.
        ready[placementId] = false;
    }
}

void FakeSecondaryAdNetwork::SetListener(SecondaryAdsListener newListener) {
    listener = std::move(newListener);
    ++listenersSet;
}

void FakeSecondaryAdNetwork::ShowBanner(const std::string& placementId, BannerOptions options) {
    bannerShows.push_back(placementId);
    bannerOptions = std::move(options);
    bannerVisible = true;
}

void FakeSecondaryAdNetwork::HideBanner(bool) {
    bannerVisible = false;
    ++bannerHides;
}

AdScreenState FakeSecondaryAdNetwork::OnScreen() const {
    AdScreenState state;
    // The placement named "video" counts as an interstitial and any other name as rewarded.
    if (showing == "video") {
        state.fullScreen = "interstitial";
    } else if (!showing.empty()) {
        state.fullScreen = "rewarded";
    }
    state.banner = bannerVisible;
    return state;
}

void FakeSecondaryAdNetwork::Finish(ShowResult result) {
    // Copied and cleared before the call, so a listener that shows another ad at once does not
    // have it wiped.
    std::string placement = showing;
    showing.clear();
    if (listener.onDidFinish) {
        listener.onDidFinish(placement, result);
    }
}

void FakeSecondaryAdNetwork::ClickBanner() {
    if (bannerOptions.clickCallback) {
        bannerOptions.clickCallback();
    }
}

}  // namespace zx
