// The facade's ad start-up, interstitial pacing and network choice, refocus and after-load shows.
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/canvas/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "platform/ads/AdServices.h"
#include "platform/device/Device.h"
#include "services/ads/API.h"
#include "services/ads/AdTapShield.h"
#include "services/ads/OutsideText.h"

namespace zx {
namespace {

// Starts both ad networks from the settings and decides when an interstitial may appear and which
// network supplies it. Requests from screens, from regained focus and from the first arrival in
// the home scene meet in ShowAdsInterstitial, which waits for a free screen, checks pacing and
// picks a network by waterfall or by quota. ShowFull puts the ad up, and
// CompleteMethodInterstitial later answers the caller's callback. Spacing between interstitials
// runs on the game clock, while the refocus and after-load gaps use wall-clock times kept in the
// preference store.
constexpr const char* kAbsent = "O";
constexpr const char* kResetClickKey = "ResetClickAds";
constexpr const char* kClickBannerKey = "APIcountClickBanner";
constexpr const char* kClickInterstitialKey = "APIcountClickInterstitial";
constexpr const char* kClickVideoKey = "APIcountClickVideo";
constexpr const char* kLastRefocusKey = "LastTimeRefocusShow";
constexpr const char* kLastAfterLoadKey = "LastTimeAfterLoadShow";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Both sides of the interstitial pacing sum come from here; mixing in a wall-clock time would make
// the difference meaningless.
float GameClock() {
    return static_cast<float>(Time::time);
}

// A finger on the screen: an ad put up now would open under it and take its lift for a click.
bool PressHeld() {
    return Engine::Exists() && Engine::Get().GetInput().IsHeld();
}

}  // namespace

int API::countClickBanner() const {
    return Prefs::GetInt(kClickBannerKey, 0);
}
void API::countClickBanner(int value) {
    Prefs::SetInt(kClickBannerKey, value);
}
int API::countClickInterstitial() const {
    return Prefs::GetInt(kClickInterstitialKey, 0);
}
void API::countClickInterstitial(int value) {
    Prefs::SetInt(kClickInterstitialKey, value);
}
int API::countClickVideo() const {
    return Prefs::GetInt(kClickVideoKey, 0);
}
void API::countClickVideo(int value) {
    Prefs::SetInt(kClickVideoKey, value);
}

void API::InitAds() {
    Log::Info("AdsInited");
    const APIInfo& info = *apiInfoCurrent;
    DateTime now = Clock::Now();
    std::string refocus = Prefs::GetString(kLastRefocusKey, kAbsent);
    std::optional<DateTime> storedRefocus;
    if (refocus != kAbsent) {
        storedRefocus = DateText::ParseRoundTrip(refocus);
        if (!storedRefocus) {
            Log::Info(std::string(kLastRefocusKey) + " does not read as a time; taken as absent");
        }
    }
    // A time one day back makes the refocus gap count as already passed, so an absent or
    // unreadable entry allows a show instead of blocking it.
    lastTimeRefocusShow = storedRefocus ? *storedRefocus : now.AddDays(-1);
    if (Prefs::GetString(kLastAfterLoadKey, kAbsent) == kAbsent) {
        if (info.IsFirstTimeOpenShow) {
            lastTimeAfterLoadShow = now.AddDays(-1);
        } else {
            // The first launch is marked as seen, so the next launch finds the key and may show.
            lastTimeAfterLoadShow = now;
            Prefs::SetString(kLastAfterLoadKey, DateText::FormatRoundTrip(now));
        }
    }
    // Has to come before the requests below, since they compare the counters with the caps and
    // yesterday's clicks would otherwise hold back today's ads.
    CheckResetClick();
    // Set back by one full interval so that the first interstitial need not wait: at clock 2 with
    // timeInterstitial 20 this stores -18, and 2 - (-18) = 20 passes CanShowFull.
    lastTimeShowInterstitial = GameClock() - static_cast<float>(info.timeInterstitial);
    if (info.IsUseAdmob) {
        if (!info.ID_APP.empty()) {
            AdServices::Primary().Initialize(info.ID_APP);
        }
        rewardBasedVideo = AdServices::Primary().RewardedVideo();
        SubscribeRewardedVideo();
    }
    RequestRewardBasedVideo();
    if (isAutoLoadInterstitial) {
        RequestInterstitial();
    }
    SecondaryAdNetwork& secondary = AdServices::Secondary();
    if (secondary.IsSupported() && info.IsUseVireoAds) {
        SecondaryAdsListener listener;
        listener.onReady = BindWeak(this, &API::OnVireoAdsReady);
        listener.onDidError = BindWeak(this, &API::OnVireoAdsDidError);
        listener.onDidStart = BindWeak(this, &API::OnVireoAdsDidStart);
        listener.onDidFinish = BindWeak(this, &API::OnVireoAdsDidFinish);
        // The listener is handed over before Initialize, so events raised during start-up already
        // have a receiver.
        secondary.SetListener(std::move(listener));
        secondary.SetBannerPosition(BannerPosition::BottomCenter);
        secondary.Initialize(info.VIREO_ID);
    }
    if (isStartBanner) {
        ShowBanner();
    }
    // Last on purpose: coroutines waiting for this flag go on to use the listeners, times and
    // requests set up above.
    IsAdsInited = true;
}

void API::CheckResetClick() {
    std::string today = DateText::FormatShortDate(Clock::Now());
    // The default cannot equal a formatted date, so a first launch resets as well. The test is for
    // a different day, not a later one, so a clock set back also clears the counters.
    if (Prefs::GetString(kResetClickKey, "aaa") != today) {
        countClickBanner(0);
        countClickVideo(0);
        countClickInterstitial(0);
        Prefs::SetString(kResetClickKey, today);
    }
}

bool API::CanShowAds() const {
    return Prefs::GetInt(REMOVE_ADS, 0) == 0;
}

void API::RemoveAds() {
    Prefs::SetInt(REMOVE_ADS, 1);
    // The flag stops new shows, but a banner already on screen has to be taken down here.
    HideBanner();
}

bool API::CanShowFull() const {
    if (!apiInfoCurrent) {
        return false;
    }
    // With timeInterstitial 20 and the last show at 100, a request at 119 is refused and one at
    // 120 passes.
    return GameClock() - lastTimeShowInterstitial >= static_cast<float>(apiInfoCurrent->timeInterstitial) &&
           CanShowAds();
}

bool API::CanRequestInterstitial() const {
    // A cap of 3 allows loading at counts 0 to 2, and a cap of 0 turns loading off. An
    // interstitial that is already loaded can still be shown once the cap is reached.
    return apiInfoCurrent && countClickInterstitial() < apiInfoCurrent->maxClickFull;
}

void API::RequestInterstitial() {
    if (!CanRequestInterstitial() || !apiInfoCurrent->IsUseAdmob) {
        return;
    }
    if (interstitial) {
        // A loaded ad is kept for the next show; one that was used, failed or is still loading is
        // destroyed and replaced.
        if (interstitial->IsLoaded()) {
            return;
        }
        interstitial->Destroy();
    }
    interstitial = AdServices::Primary().CreateInterstitial(OutsideText::CleanText(apiInfoCurrent->ID_FULL));
    interstitial->OnAdOpening.Subscribe(BindWeak(this, &API::Interstitial_OnAdOpening));
    interstitial->OnAdClosed.Subscribe(BindWeak(this, &API::HandleInterstitialClosed));
    interstitial->OnAdLeavingApplication.Subscribe(BindWeak(this, &API::HandleInterstitialLeftApplication));
    interstitial->LoadAd();
}

void API::ShowFullVireo() {
    AdServices::Secondary().Show("video");
}

bool API::IsInterstitialAvailable() const {
    if (apiInfoCurrent && apiInfoCurrent->IsUseAdmob && interstitial && interstitial->IsLoaded()) {
        return true;
    }
    return AdServices::Secondary().IsReady("video");
}

void API::ShowInterstitial(const std::string& location, std::function<void()> callback) {
    ShowAdsInterstitial(location, std::move(callback));
}

bool API::IsNetworkAvailableFull(AdNetworkType type) const {
    switch (type) {
        case AdNetworkType::ADMOB:
            return apiInfoCurrent->IsUseAdmob && interstitial && interstitial->IsLoaded();
        case AdNetworkType::VIREO:
            return apiInfoCurrent->IsUseVireoAds && AdServices::Secondary().IsReady("video");
        // FB has no interstitial source here, so an entry naming it is passed over like a network
        // with nothing loaded.
        default:
            return false;
    }
}

void API::ShowFull(AdNetworkType type, const std::string& location) {
    // Marked before the ad appears, so that the focus change it causes is put down to the ad and
    // does not start a refocus show.
    IsAdsLeaveApp = true;
    lastTimeShowInterstitial = GameClock();
    // The interstitial is dereferenced without a test: callers must have had true from
    // IsNetworkAvailableFull for the same type. Any type other than ADMOB goes to the secondary
    // network.
    if (type == AdNetworkType::ADMOB) {
        interstitial->Show();
    } else {
        ShowFullVireo();
    }
    AdTapShield::Raise();
    HoldGameUnderAds();
    OnAdShowLogEvent(location, "Interstitial", type == AdNetworkType::ADMOB ? "Admob" : "Vireo");
}

void API::ShowAdsInterstitial(const std::string& location, std::function<void()> callback) {
    // Checked before the callback is stored, because OnInterstitialClosed may still hold the one
    // belonging to the ad now on screen.
    if (AdServices::FullScreenShown() || PressHeld()) {
        StartCoroutine(ShowInterstitialWhenFree(location, std::move(callback)));
        return;
    }
    OnInterstitialClosed = std::move(callback);
    // Also false while there are no settings, which is what makes the dereference below valid.
    if (!CanShowFull()) {
        StartCoroutine(CompleteMethodInterstitial());
        return;
    }
    const APIInfo& info = *apiInfoCurrent;
    if (info.IsUseWaterFall) {
        // List order is priority, applied afresh on each call: with VIREO before ADMOB, ADMOB is
        // shown only when VIREO has nothing ready. After a show nothing is scheduled here; the
        // callback waits for the network's closing event.
        for (AdNetworkType type : info.AdNetworkCalls) {
            if (type == AdNetworkType::VIREO) {
                Log::Info("TryShowFullVIREO");
                if (info.IsUseVireoAds) {
                    Log::Info(std::string("VireoVideo") +
                              TrueFalse(AdServices::Secondary().IsReady("video")));
                }
            } else if (type == AdNetworkType::ADMOB) {
                Log::Info("TryShowFullADMOB");
            }
            if (IsNetworkAvailableFull(type)) {
                ShowFull(type, location);
                return;
            }
        }
        StartCoroutine(CompleteMethodInterstitial());
        return;
    }
    const auto& calls = info.AdNetworkCallNumsFull;
    // Goes round the list at most once, so it ends even when no network is ready; an empty list
    // falls straight through to the completion below.
    for (size_t tries = 0; tries < calls.size(); ++tries) {
        // The index outlives the call and the settings list it was made for, so it starts again at
        // 0 when it does not fit the current list.
        if (curCallNetworkTypeFull < 0 || static_cast<size_t>(curCallNetworkTypeFull) >= calls.size()) {
            curCallNetworkTypeFull = 0;
        }
        const AdNetworkCall& call = calls[curCallNetworkTypeFull];
        auto passOn = [&] {
            curCallNumFull = 0;
            curCallNetworkTypeFull = (curCallNetworkTypeFull + 1) % static_cast<int32_t>(calls.size());
        };
        if (IsNetworkAvailableFull(call.type)) {
            ShowFull(call.type, location);
            // With ADMOB numShow 2 and VIREO numShow 1, both ready, successive calls give ADMOB,
            // ADMOB, VIREO and then start over. An entry with numShow 0 still gets one show per
            // turn, as the count is raised before it is compared.
            if (++curCallNumFull >= call.numShow) {
                passOn();
            }
            StartCoroutine(CompleteMethodInterstitial());
            return;
        }
        // An entry with nothing ready loses the rest of its turn, and the next one starts counting
        // from 0.
        passOn();
    }
    StartCoroutine(CompleteMethodInterstitial());
}

// Takes its arguments by value, since the caller's string may be gone by the time the coroutine
// resumes.
Co API::ShowInterstitialWhenFree(std::string location, std::function<void()> callback) {
    co_await WaitUntil([] { return !AdServices::FullScreenShown() && !PressHeld(); });
    // Going back through the full entry point repeats the screen check, so a waiter that finds the
    // screen taken again simply waits once more. Pacing is judged at this moment, not when the
    // request was made.
    ShowAdsInterstitial(location, std::move(callback));
}

Co API::CompleteMethodInterstitial() {
    Log::Info("StartCompleteMethod");
    co_await NextFrame();
    if (OnInterstitialClosed) {
        // The slot is emptied before the call because the callback may request another
        // interstitial and store a new callback, which clearing afterwards would erase. A second
        // completion for the same ad then finds nothing to call.
        auto answer = std::exchange(OnInterstitialClosed, {});
        answer();
    }
}

void API::Interstitial_OnAdOpening() {
    isAdFullOpening = true;
    LogEvent("full_open");
}

void API::HandleInterstitialClosed() {
    isAdFullOpening = false;
    if (isAutoLoadInterstitial) {
        RequestInterstitial();
    }
    StartCoroutine(CompleteMethodInterstitial());
}

void API::HandleInterstitialLeftApplication() {
    // As with the banner, leaving the app is a click only while the ad is open.
    if (!isAdFullOpening) {
        return;
    }
    IsAdsLeaveApp = true;
    countClickInterstitial(countClickInterstitial() + 1);
    OnAdClickLogEvent("Interstitial", "Admob", countClickInterstitial());
}

// Readiness is polled through IsReady when an ad is wanted, so these three events need no
// reaction.
void API::OnVireoAdsReady(const std::string&) {}
void API::OnVireoAdsDidError(const std::string&) {}
void API::OnVireoAdsDidStart(const std::string&) {}

void API::OnVireoAdsDidFinish(const std::string& placementId, ShowResult showResult) {
    if (showResult == ShowResult::Failed) {
        return;
    }
    // A skipped interstitial completes just like a finished one, whereas a rewarded video earns
    // its reward only on Finished.
    if (placementId == "video") {
        RequestInterstitial();
        StartCoroutine(CompleteMethodInterstitial());
    } else if (placementId == "rewardedVideo") {
        bool earned = showResult == ShowResult::Finished;
        Log::Info(earned ? "GetGift" : "NotGetGift");
        RequestRewardBasedVideo();
        StartCoroutine(CompleteMethodRewardedVideo(earned));
    }
}

void API::UpdateLastRefocusTime() {
    lastTimeRefocusShow = Clock::Now();
    Prefs::SetString(kLastRefocusKey, DateText::FormatRoundTrip(lastTimeRefocusShow));
}

void API::UpdateLastAfterLoadShow() {
    lastTimeAfterLoadShow = Clock::Now();
    Prefs::SetString(kLastAfterLoadKey, DateText::FormatRoundTrip(lastTimeAfterLoadShow));
}

void API::OnApplicationFocus(bool focus) {
    if (!apiInfoCurrent || !apiInfoCurrent->IsRefocusShowAds) {
        return;
    }
    if (Clock::Now() - lastTimeRefocusShow < apiInfoCurrent->timeBetweenRefocusShow || !focus) {
        return;
    }
    // Focus that comes and goes while a full-screen ad is up is the ad's own doing; a show now would
    // take the place of the answer the screens are waiting for.
    if (AdServices::FullScreenShown()) {
        return;
    }
    // One-shot: the first focus gain to get past the checks above uses up the flag, and the next
    // one may show an ad.
    if (IsAdsLeaveApp) {
        IsAdsLeaveApp = false;
        return;
    }
    // With the cross-promotion on, the refocus slot goes to the full promotion view when it has a game.
    if (isUseMoreGame) {
        StartCoroutine(WaitTurnOnMoreGame("AppRefocus"));
    } else {
        ShowAdsInterstitial("AppRefocus", nullptr);
    }
    // Written whether or not an ad came up, so a refused attempt also starts a new gap.
    UpdateLastRefocusTime();
}

void API::OnChangeScene(const std::string& oldScene, const std::string& newScene) {
    Log::Info("OnChangeScene " + oldScene + " " + newScene + " " + TrueFalse(IsAfterLoadShowAds));
    if (IsAfterLoadShowAds) {
        return;
    }
    if (newScene == homeScene) {
        // Set before the coroutine starts, so coming home again while it still waits cannot start
        // a second one.
        IsAfterLoadShowAds = true;
        StartCoroutine(ShowInterstitialAfterLoad());
    }
}

Co API::ShowInterstitialAfterLoad() {
    Log::Info(std::string("IsAPIInited") + TrueFalse(IsAdsInited));
    // InitAds needs the settings to run, so once this wait ends apiInfoCurrent can be read below.
    co_await WaitUntil([this] { return IsAdsInited; });
    Log::Info(std::string("AfterLoadShowFull") + TrueFalse(apiInfoCurrent->IsAfterLoadShowFull));
    if (!apiInfoCurrent->IsAfterLoadShowFull ||
        Clock::Now() - lastTimeAfterLoadShow < apiInfoCurrent->timeBetweenAfterLoadShowFull) {
        co_return;
    }
    // The gap starts here, before an ad is known to be available; if none ever loads, the attempt
    // still counts.
    UpdateLastAfterLoadShow();
    StartCoroutine(WaitInitAds());
}

Co API::WaitInitAds() {
    Log::Info("StartRunWaitShowFull");
    // Checked once: a launch without a connection gives up its after-load show instead of waiting
    // for an ad that cannot load.
    if (Device::Get().InternetReachability() == NetworkReachability::NotReachable) {
        co_return;
    }
    co_await WaitUntil([this] { return IsAdsInited; });
    // This wait has no time limit, so the ad may come well after loading has ended;
    // ShowAdsInterstitial then still applies pacing, the removal flag and the free-screen check.
    co_await WaitUntil([this] { return IsInterstitialAvailable(); });
    ShowAdsInterstitial("EndLoading", nullptr);
}

}  // namespace zx
