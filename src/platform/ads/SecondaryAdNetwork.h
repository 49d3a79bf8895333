// The secondary ad network: named placements with a ready test and a show, a banner placement, and one
// listener told when a show ends. Callbacks arrive on the main loop.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdScreenState.h"

namespace zx {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

struct BannerOptions {
    std::function<void()> clickCallback;
};

struct SecondaryAdsListener {
    std::function<void(const std::string& placementId)> onReady;
    std::function<void(const std::string& message)> onDidError;
    std::function<void(const std::string& placementId)> onDidStart;
    std::function<void(const std::string& placementId, ShowResult result)> onDidFinish;
};

class SecondaryAdNetwork {
  public:
    virtual ~SecondaryAdNetwork() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    // Replaces any listener set before.
    virtual void SetListener(SecondaryAdsListener listener) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerOptions options) = 0;
    virtual void HideBanner(bool destroy) = 0;
    virtual AdScreenState OnScreen() const = 0;
};

}  // namespace zx
