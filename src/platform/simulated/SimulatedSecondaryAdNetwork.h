// The secondary ad network simulated on the desktop: placements get ready after initialisation and after
// every show, a show is a full-screen overlay ending in a finish result, the banner is a strip at the bottom.
// Every callback is made from the driver's Update.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/SecondaryAdNetwork.h"
#include "platform/simulated/SimulatedAdSettings.h"

namespace zx {

class SimulatedSecondaryAdNetwork : public SecondaryAdNetwork {
  public:
    explicit SimulatedSecondaryAdNetwork(const SimulatedAdSettings& settings);
    ~SimulatedSecondaryAdNetwork() override;

    bool IsSupported() const override;
    void Initialize(const std::string& gameId) override;
    bool IsInitialized() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void SetListener(SecondaryAdsListener listener) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(const std::string& placementId, BannerOptions options) override;
    void HideBanner(bool destroy) override;
    AdScreenState OnScreen() const override;

    // The player acts on the full-screen ad; done in the next frame. False when no ad is on screen.
    bool Act(AdAction action);
    bool ClickBanner();

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace zx
