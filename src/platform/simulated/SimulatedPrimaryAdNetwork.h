// The primary ad network simulated on the desktop: loads fill after a latency, a shown ad is a full-screen
// overlay, a loaded banner is a strip at the bottom. Every event is raised from the driver's Update.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/simulated/SimulatedAdSettings.h"

namespace zx {

class SimulatedPrimaryAdNetwork : public PrimaryAdNetwork {
  public:
    explicit SimulatedPrimaryAdNetwork(const SimulatedAdSettings& settings);
    ~SimulatedPrimaryAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<PrimaryRewardedVideo> RewardedVideo() override;
    std::shared_ptr<PrimaryBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                AdPosition position) override;
    AdScreenState OnScreen() const override;

    // The player acts on the full-screen ad; done in the next frame. False when no ad is on screen.
    bool Act(AdAction action);
    // The player taps the banner strip; false when no banner is shown.
    bool ClickBanner();

    struct Core;

  private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<PrimaryRewardedVideo> rewarded_;
};

}  // namespace zx
