// The facade's store operations: the rating page, the maker's page and sharing the game's link.
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/device/Device.h"
#include "services/ads/API.h"
#include "services/store/StoreLinks.h"

namespace zx {

// Every operation that leaves the game sets the leave flag, so coming back shows no refocus ad.
// The flag is set before the address is handed over, since the system may take the focus before it says
// how the opening went, and taken back when the opening failed.
void API::RateApp() {
    if (packageId.empty()) {
        Log::Info("RateApp: no package id is set; there is no rating page to open");
        return;
    }
    IsAdsLeaveApp = true;
    std::string address = StoreLinks::WebAddress(StoreLinks::RatingAddress(packageId), storeHost);
    Ref<API> self(this);
    Device::Get().OpenURL(address, [self](bool opened) {
        if (opened) {
            Prefs::SetInt("IsRate", 1);
        } else if (self) {
            self->IsAdsLeaveApp = false;
            Log::Info("RateApp: the rating page could not be opened");
        }
    });
}

void API::MoreGame() {
    IsAdsLeaveApp = true;
    Ref<API> self(this);
    Device::Get().OpenURL(URL_MORE_ANDROID, [self](bool opened) {
        if (!opened && self) {
            self->IsAdsLeaveApp = false;
            Log::Info("MoreGame: the developer page could not be opened");
        }
    });
}

// The desktop shares through the clipboard, which does not leave the game, so the leave flag stays as is.
void API::ShareApp() {
    std::string text = StoreLinks::AppPageAddress(storeHost, packageId);
    if (Device::Get().Share(text)) {
        onShared.Raise(text);
    }
}

}  // namespace zx
