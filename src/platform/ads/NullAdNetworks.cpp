/*
 * Gives the null primary network ad objects that do nothing. A load raises neither a loaded nor a
 * failed event, so a caller sees only that IsLoaded stays false. Interstitials and banners still
 * remember the unit id they were made with, and banners their size.
 */
#include "platform/ads/NullAdNetworks.h"

namespace zx {
namespace {

class NullInterstitial : public PrimaryInterstitial {
  public:
    explicit NullInterstitial(std::string unitId) : unitId_(std::move(unitId)) {}
    const std::string& UnitId() const override { return unitId_; }
    void LoadAd() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}

  private:
    std::string unitId_;
};

class NullRewardedVideo : public PrimaryRewardedVideo {
  public:
    void LoadAd(const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class NullBanner : public PrimaryBanner {
  public:
    NullBanner(std::string unitId, AdSize size) : unitId_(std::move(unitId)), size_(size) {}
    const std::string& UnitId() const override { return unitId_; }
    AdSize Size() const override { return size_; }
    void LoadAd() override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}

  private:
    std::string unitId_;
    AdSize size_;
};

}  // namespace

std::shared_ptr<PrimaryInterstitial> NullPrimaryAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<NullInterstitial>(unitId);
}

std::shared_ptr<PrimaryRewardedVideo> NullPrimaryAdNetwork::RewardedVideo() {
    // Static, so every null primary network hands out the same object, and handlers subscribed to
    // its events stay there for the life of the program, even after another network is installed.
    static auto video = std::make_shared<NullRewardedVideo>();
    return video;
}

std::shared_ptr<PrimaryBanner> NullPrimaryAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                                  AdPosition) {
    return std::make_shared<NullBanner>(unitId, size);
}

}  // namespace zx
