// The primary ad network: interstitial, rewarded-video and banner objects per unit id, with their events.
// Events are raised on the main loop.
#pragma once

#include <memory>
#include <string>

#include "core/Event.h"
#include "platform/ads/AdScreenState.h"

namespace zx {

// What every primary ad object reports about its load and its time on screen.
class PrimaryAdEvents {
  public:
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    // The end of a load as a network that has an ad or none reports it.
    void RaiseLoadEnd(bool filled) {
        if (filled) {
            OnAdLoaded.Raise();
        } else {
            OnAdFailedToLoad.Raise("no fill");
        }
    }

  protected:
    ~PrimaryAdEvents() = default;
};

class PrimaryInterstitial : public PrimaryAdEvents {
  public:
    virtual ~PrimaryInterstitial() = default;
    virtual const std::string& UnitId() const = 0;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // No event is raised by a destroyed object.
    virtual void Destroy() = 0;
};

// The network's one shared rewarded-video object; each load names its unit id.
class PrimaryRewardedVideo : public PrimaryAdEvents {
  public:
    virtual ~PrimaryRewardedVideo() = default;
    virtual void LoadAd(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdRewarded;
};

struct AdSize {
    enum class Kind { Standard, Smart, AnchoredAdaptive };
    Kind kind = Kind::Standard;
    int width = 320;  // density-independent pixels; 0 for the full screen width
    int height = 50;

    static AdSize Banner() { return {Kind::Standard, 320, 50}; }
    static AdSize SmartBanner() { return {Kind::Smart, 0, 50}; }
    // Anchored adaptive size for the current orientation at this width.
    static AdSize AnchoredAdaptive(int width, bool portrait) {
        return {Kind::AnchoredAdaptive, width, portrait ? 60 : 40};
    }
};

enum class AdPosition { Top, Bottom };

// Displayed by the network once it has loaded.
class PrimaryBanner : public PrimaryAdEvents {
  public:
    virtual ~PrimaryBanner() = default;
    virtual const std::string& UnitId() const = 0;
    virtual AdSize Size() const = 0;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class PrimaryAdNetwork {
  public:
    virtual ~PrimaryAdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<PrimaryRewardedVideo> RewardedVideo() = 0;
    virtual std::shared_ptr<PrimaryBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                        AdPosition position) = 0;
    virtual AdScreenState OnScreen() const = 0;
};

}  // namespace zx
