// A secondary ad network for tests: placements are ready when the test says so; the test ends each show.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/SecondaryAdNetwork.h"

namespace zx {

class FakeSecondaryAdNetwork : public SecondaryAdNetwork {
  public:
    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId) override;
    bool IsInitialized() const override { return initialized; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void SetListener(SecondaryAdsListener newListener) override;
    void SetBannerPosition(BannerPosition position) override { bannerPositions.push_back(position); }
    void ShowBanner(const std::string& placementId, BannerOptions options) override;
    void HideBanner(bool destroy) override;
    AdScreenState OnScreen() const override;

    // Ends the show on screen with this result, as the network's listener hears it.
    void Finish(ShowResult result);
    void ClickBanner();

    bool supported = true;
    // Initialize completes at once unless the test holds it back.
    bool initializeAtOnce = true;
    bool initialized = false;
    std::vector<std::string> initializedWith;
    std::map<std::string, bool> ready;
    std::vector<std::string> shows;
    std::string showing;
    int listenersSet = 0;
    SecondaryAdsListener listener;
    std::vector<BannerPosition> bannerPositions;
    std::vector<std::string> bannerShows;
    BannerOptions bannerOptions;
    bool bannerVisible = false;
    int bannerHides = 0;
};

}  // namespace zx
