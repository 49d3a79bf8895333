// The facade's banner: the primary network's banner, the secondary banner as fallback, and the click cap.
#include "engine/canvas/Screen.h"
#include "platform/ads/AdServices.h"
#include "services/ads/API.h"
#include "services/ads/OutsideText.h"

namespace zx {

// Shows the primary network's banner and turns to the secondary one when the primary is switched
// off in the settings or fails to load. ShowBanner creates the banner through RequestBanner the
// first time and afterwards shows the kept one again. Clicks on either network's banner raise the
// same stored counter, so they use up one shared cap, maxClickBanner.
bool API::CanRequestBanner() const {
    return apiInfoCurrent && countClickBanner() < apiInfoCurrent->maxClickBanner;
}

void API::ShowBanner() {
    if (!CanShowAds() || !CanRequestBanner()) {
        return;
    }
    if (!apiInfoCurrent->IsUseAdmob) {
        LoadVireoBanner();
    }
    bannerLoaded = false;
    if (!bannerView) {
        RequestBanner();
    } else {
        bannerLoaded = true;
        bannerView->Show();
    }
}

void API::RequestBanner() {
    if (!CanRequestBanner()) {
        return;
    }
    if (bannerView) {
        bannerView->Destroy();
    }
    AdSize size;
    switch (apiInfoCurrent->bannerType) {
        case BannerType::Banner:
            size = AdSize::Banner();
            break;
        case BannerType::SmartBanner:
            size = AdSize::SmartBanner();
            break;
        // BannerType::Adaptive lands here, as would a number outside the named values.
        default:
            size = AdSize::AnchoredAdaptive(0, IsPortrail());
            break;
    }
    bannerView = AdServices::Primary().CreateBanner(OutsideText::CleanText(apiInfoCurrent->ID_BANNER), size,
                                                    AdPosition::Bottom);
    Ref<API> self(this);
    bannerView->OnAdLoaded.Subscribe(BindWeak(this, &API::BannerLoadSucces));
    // The failure event carries a message that BannerLoadFailed does not take, so a lambda drops
    // it and tests the reference before calling.
    bannerView->OnAdFailedToLoad.Subscribe([self](const std::string&) {
        if (self) {
            self->BannerLoadFailed();
        }
    });
    bannerView->OnAdOpening.Subscribe(BindWeak(this, &API::BannerView_OnAdOpening));
    bannerView->OnAdLeavingApplication.Subscribe(BindWeak(this, &API::BannerView_OnAdLeavingApplication));
    bannerView->OnAdClosed.Subscribe(BindWeak(this, &API::BannerView_OnAdClosed));
    // Loading starts after the handlers are attached, so a quick result cannot arrive unheard.
    bannerView->LoadAd();
}

void API::BannerLoadSucces() {
    bannerLoaded = true;
}

void API::BannerLoadFailed() {
    bannerLoaded = false;
    LoadVireoBanner();
}

void API::BannerView_OnAdOpening() {
    isOpeningBanner = true;
}

void API::BannerView_OnAdClosed() {
    isOpeningBanner = false;
}

void API::BannerView_OnAdLeavingApplication() {
    // An event outside the opening and closed pair is not taken for a click and leaves the counter
    // alone.
    if (!isOpeningBanner) {
        return;
    }
    countClickBanner(countClickBanner() + 1);
    OnAdClickLogEvent("Banner", "Admob", countClickBanner());
    IsAdsLeaveApp = true;
    // Tested after the counter has gone up: with maxClickBanner 3 the third click stores 3, 3 < 3
    // fails, and the banner goes away at once.
    if (!CanRequestBanner()) {
        HideBanner();
    }
}

void API::LoadVireoBanner() {
    if (apiInfoCurrent && apiInfoCurrent->IsUseVireoAds && apiInfoCurrent->IsUseVireoBanner) {
        StartCoroutine(WaitInitSDK());
    }
}

Co API::WaitInitSDK() {
    // The fallback can be asked for before the secondary network is ready, so the coroutine stays
    // suspended until it is; there is no time limit.
    co_await WaitUntil([] { return AdServices::Secondary().IsInitialized(); });
    BannerOptions options;
    options.clickCallback = BindWeak(this, &API::HandleBannerClick);
    SecondaryAdNetwork& secondary = AdServices::Secondary();
    secondary.SetBannerPosition(BannerPosition::BottomCenter);
    secondary.ShowBanner("banner", std::move(options));
    secondary.SetBannerPosition(BannerPosition::BottomCenter);
}

void API::HandleBannerClick() {
    countClickBanner(countClickBanner() + 1);
    IsAdsLeaveApp = true;
    OnAdClickLogEvent("Banner", "Vireo", countClickBanner());
}

void API::HideBanner() {
    if (!apiInfoCurrent) {
        return;
    }
    if (apiInfoCurrent->IsUseAdmob && bannerView) {
        // A loaded banner is kept for the next ShowBanner; one that has not loaded is dropped,
        // which also ends its pending load.
        if (bannerLoaded) {
            bannerView->Hide();
        } else {
            bannerView->Destroy();
        }
    }
    if (apiInfoCurrent->IsUseVireoBanner) {
        AdServices::Secondary().HideBanner(false);
    }
}

}  // namespace zx
