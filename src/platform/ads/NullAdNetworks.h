// The ad networks in place before a front end installs its own: they never fill and never show, so code
// that asks for an ad before set-up (or after shutdown) gets a plain no-fill instead of a dangling service.
#pragma once

#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SecondaryAdNetwork.h"

namespace zx {

class NullPrimaryAdNetwork : public PrimaryAdNetwork {
  public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<PrimaryRewardedVideo> RewardedVideo() override;
    std::shared_ptr<PrimaryBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                AdPosition position) override;
    AdScreenState OnScreen() const override { return {}; }
};

class NullSecondaryAdNetwork : public SecondaryAdNetwork {
  public:
    bool IsSupported() const override { return false; }
    void Initialize(const std::string&) override {}
    bool IsInitialized() const override { return false; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&) override {}
    void SetListener(SecondaryAdsListener) override {}
    void SetBannerPosition(BannerPosition) override {}
    void ShowBanner(const std::string&, BannerOptions) override {}
    void HideBanner(bool) override {}
    AdScreenState OnScreen() const override { return {}; }
};

}  // namespace zx
