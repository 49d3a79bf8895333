// A primary ad network for tests: it does nothing by itself; the test completes loads and raises events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/PrimaryAdNetwork.h"

namespace zx {

// An interstitial that belongs to one ad unit for its whole life, with flags and counters open for
// tests to read or set.
class FakePrimaryInterstitial : public PrimaryInterstitial {
  public:
    explicit FakePrimaryInterstitial(std::string unitId) : unitId(std::move(unitId)) {}
    const std::string& UnitId() const override { return unitId; }
    // Only counts the request; `loaded` does not change until CompleteLoad.
    void LoadAd() override { ++loadRequests; }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override;
    // Just marks the ad, so a test can still read its counters afterwards. From then on IsLoaded
    // is false, and CompleteLoad and Close raise no events.
    void Destroy() override { destroyed = true; }

    // Ends the pending load as the network would.
    void CompleteLoad(bool filled);
    // The player closes the ad on screen.
    void Close();

    std::string unitId;
    int loadRequests = 0;
    int shows = 0;
    bool loaded = false;
    bool showing = false;
    bool destroyed = false;
};

// Unlike the other two ads it takes the unit id with each load and has no destroyed state, so its
// events are raised whenever the test asks.
class FakePrimaryRewardedVideo : public PrimaryRewardedVideo {
  public:
    void LoadAd(const std::string& unitId) override { loadRequests.push_back(unitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    void CompleteLoad(bool filled);
    // Leaves `showing` and `loaded` alone, so a test chooses whether the reward comes before
    // Close, after it or not at all.
    void Reward() { OnAdRewarded.Raise(); }
    void Close();

    std::vector<std::string> loadRequests;
    int shows = 0;
    bool loaded = false;
    bool showing = false;
};

// A banner whose visibility is kept apart from its load: Show makes it visible even when nothing
// has loaded.
class FakePrimaryBanner : public PrimaryBanner {
  public:
    FakePrimaryBanner(std::string unitId, AdSize size) : unitId(std::move(unitId)), size(size) {}
    const std::string& UnitId() const override { return unitId; }
    AdSize Size() const override { return size; }
    void LoadAd() override { ++loadRequests; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    // `visible` keeps its value; OnScreen leaves destroyed banners out by testing both flags.
    void Destroy() override { destroyed = true; }

    void CompleteLoad(bool filled);
    // A tap that opens the ad and leaves the application, then the return.
    void Click();

    std::string unitId;
    AdSize size;
    int loadRequests = 0;
    bool loaded = false;
    bool visible = false;
    bool destroyed = false;
};

class FakePrimaryAdNetwork : public PrimaryAdNetwork {
  public:
    // One entry per call, so a test can spot a repeated start as well as a wrong id.
    void Initialize(const std::string& appId) override { initializedWith.push_back(appId); }
    std::shared_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) override;
    // The same object is handed out on every call, so handlers attached to it last across loads.
    std::shared_ptr<PrimaryRewardedVideo> RewardedVideo() override { return rewarded; }
    // The position is not recorded, so tests can check a banner's unit and size but not its place.
    std::shared_ptr<PrimaryBanner> CreateBanner(const std::string& unitId, AdSize size, AdPosition) override;
    AdScreenState OnScreen() const override;

    // The most recent objects, or null.
    FakePrimaryInterstitial* LastInterstitial() const;
    FakePrimaryBanner* LastBanner() const;

    std::vector<std::string> initializedWith;
    std::vector<std::shared_ptr<FakePrimaryInterstitial>> interstitials;
    std::shared_ptr<FakePrimaryRewardedVideo> rewarded = std::make_shared<FakePrimaryRewardedVideo>();
    std::vector<std::shared_ptr<FakePrimaryBanner>> banners;
};

}  // namespace zx
