// The facade's store operations: the rating page, the maker's page and sharing the game's link.
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/device/Device.h"
#include "services/ads/API.h"
#include "services/store/StoreLinks.h"

namespace zx {

// Every operation that leaves the game sets the leave flag, so coming back shows no refocus ad.
void API::RateApp() {
    IsAdsLeaveApp = true;
    std::string address = StoreLinks::WebAddress(StoreLinks::RatingAddress(packageId), storeHost);
    if (Device::Get().OpenURL(address)) {
        Prefs::SetInt("IsRate", 1);
    } else {
        IsAdsLeaveApp = false;
        Log::Info("RateApp: the rating page could not be opened");
    }
}

void API::MoreGame() {
    IsAdsLeaveApp = true;
    if (!Device::Get().OpenURL(URL_MORE_ANDROID)) {
        IsAdsLeaveApp = false;
        Log::Info("MoreGame: the developer page could not be opened");
    }
}

// The desktop shares through the clipboard, which does not leave the game, so the leave flag stays as is.
void API::ShareApp() {
    std::string text = StoreLinks::AppPageAddress(storeHost, packageId);
    if (Device::Get().Share(text)) {
        onShared.Raise(text);
    }
}

}  // namespace zx
