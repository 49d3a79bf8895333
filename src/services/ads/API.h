// The facade every ad, analytics and remote-settings call goes through; one live instance survives scene
// changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Event.h"
#include "engine/scene/Behaviour.h"
#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SecondaryAdNetwork.h"
#include "platform/net/RemoteConfig.h"
#include "services/ads/APIInfo.h"

namespace zx {

// Runs the ad formats and the analytics around one settings record, apiInfoCurrent, which the
// banner and interstitial request methods test before they ask the primary network for an ad.
// InitAds turns the record into listeners and first requests, and sets IsAdsInited last, which the
// after-load coroutines wait for. Network events come back into handlers here, which update the
// click counters and flags and complete the callback held for a full-screen ad. Click counters
// live in the preference store and outlast a run, while the interstitial pacing time and the
// network rotation live only in this object.
class API : public Behaviour {
  public:
    static API* Ins;

    // Set by the scene's builder.
    std::string homeScene;
    bool isUseFireBase = false;
    // Makes InitAds show the banner as its last step before it reports the ads as started.
    bool isStartBanner = false;
    // When set, an interstitial is loaded during InitAds and again after each primary interstitial
    // closes, so one is usually in memory before it is asked for.
    bool isAutoLoadInterstitial = true;
    // Also decides who gets the refocus slot: when set, OnApplicationFocus starts
    // WaitTurnOnMoreGame instead of an interstitial.
    bool isUseMoreGame = false;
    bool isUseKochavaLog = false;
    bool isUseFacebook = false;
    std::string USE_VIREO_ADS = "USE_VIREO_ADS";
    std::string USE_FACEBOOK_ADS = "USE_FACEBOOK_ADS";
    std::string USE_FACEBOOK_ANA = "USE_FACEBOOK_ANA";
    std::string USE_FIREBASE_ANA = "USE_FIREBASE_ANA";
    std::string USE_FIREBASE_REM = "USE_FIREBASE_REM";
    std::string USE_MOREGAME = "USE_MOREGAME";
    std::string USE_FIREBASE_MESS = "USE_FIREBASE_MESS";
    std::string USE_KOCHAVA_LOG = "USE_KOCHAVA_LOG";
    // The developer id after "id=" is a build setting.
    std::string URL_MORE_ANDROID = "https://play.google.com/store/apps/dev?id=";
    std::string URL_MORE_IOS = "https://play.google.com/store/apps/dev?id=";
    bool triggerCompleteMethod = false;
    // Preference key for the removal of ads: absent or 0 lets ads show, and RemoveAds writes 1.
    static constexpr const char* REMOVE_ADS = "RemoveAds";
    APIInfo apiAndroidInfo;
    APIInfo apiIOSInfo;
    // Empty until settings have been chosen. CanRequestBanner, CanShowFull and
    // CanRequestInterstitial answer false while it is empty, but InitAds dereferences it without a
    // test, so it must be filled before that call.
    std::optional<APIInfo> apiInfoCurrent;
    // Null until the first RequestBanner, then kept across hides so that ShowBanner can bring it
    // back without a new load.
    std::shared_ptr<PrimaryBanner> bannerView;
    std::shared_ptr<PrimaryInterstitial> interstitial;
    std::shared_ptr<PrimaryRewardedVideo> rewardBasedVideo;
    std::function<void(bool)> OnCompleteMethod;
    // A single slot, overwritten by the next interstitial request that finds the screen free.
    // CompleteMethodInterstitial empties it before calling, so one stored callback is answered at
    // most once.
    std::function<void()> OnInterstitialClosed;
    bool IsFirebaseInitCompleted = false;
    bool IsFirebaseInitSuccess = false;
    bool IsFirebaseFetchCompleted = false;
    // Set at the very end of InitAds; coroutines poll it before they read the settings or ask for
    // an ad.
    bool IsAdsInited = false;
    bool IsAPIInited = false;
    bool isUsingVireoRemoteConfig = false;
    bool isUsingFirebaseRemoteConfig = false;
    bool isUsingFirebaseCloudMessaging = false;
    // Set when an interstitial is put up or an ad click leaves the app. A later focus gain clears
    // it and shows nothing, so coming back from an ad does not bring up another.
    bool IsAdsLeaveApp = false;
    bool isTest = false;
    bool enableLog = true;
    // Wall-clock time, also written to the preference store, so the gap between refocus shows
    // holds across restarts.
    DateTime lastTimeRefocusShow;
    DateTime lastTimeAfterLoadShow;
    // Latch set on the first arrival in homeScene; later arrivals during the same run start no
    // further after-load show.
    bool IsAfterLoadShowAds = false;
    // Index into AdNetworkCallNumsFull, not an AdNetworkType value, in spite of the similar name.
    int32_t curCallNetworkTypeFull = 0;
    int32_t curCallNetworkTypeVideo = 0;
    // Shows already given by the entry at curCallNetworkTypeFull; goes back to 0 whenever the turn
    // passes on.
    int32_t curCallNumFull = 0;
    int32_t curCallNumVideo = 0;
    std::string KeyAndroid = "APIInfo_android";
    std::string KeyIOS = "APIInfo_ios";
    std::string VerKeyAndroid = "APIInfo_Ver_android";
    std::string VerKeyIOS = "APIInfo_Ver_ios";
    // Seconds on the game clock, not wall time, taken when an interstitial is put up rather than
    // when it closes.
    float lastTimeShowInterstitial = 0;
    int32_t countShowAds = 0;
    int32_t countShowMoregame = 0;
    // Tells HideBanner whether the primary banner can be hidden for later use or has to be
    // destroyed.
    bool bannerLoaded = false;
    // True between the banner's opening and closed events; leaving the app counts as a banner
    // click only in that span.
    bool isOpeningBanner = false;
    bool isAdFullOpening = false;
    int32_t maxRetryCount = 1;
    int32_t currentRetryRewardedVideo = 0;
    bool isOpeningVideo = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Launch sequence.
    void InitFirebase();
    void OnFirebaseInitCompleted();
    void InitDefault();
    void FetchData();
    void FetchComplete(FetchStatus fetchTask);
    Co DelayInitAPI();
    void InitAPI();
    Co WaitInternet();
    void ApplyRemoteAdSettings(bool fetched, bool changed, int status);
    std::string GetKey() const { return KeyAndroid; }
    std::string GetVerKey() const { return VerKeyAndroid; }
    // Constants, so code that branches on these two takes the Android side, in line with GetKey
    // and GetVerKey.
    bool IsAndroid() const { return true; }
    bool IsIOS() const { return false; }
    static bool IsPortrail();

    // Start-up of the networks and interstitials.
    void InitAds();
    void CheckResetClick();
    // Looks only at the removal flag; click caps and pacing are tested separately by the
    // CanRequest methods and CanShowFull.
    bool CanShowAds() const;
    void RemoveAds();
    // Covers pacing and the removal flag but not the click cap, which limits loading through
    // CanRequestInterstitial.
    bool CanShowFull() const;
    bool CanRequestInterstitial() const;
    void RequestInterstitial();
    void ShowFullVireo();
    bool IsInterstitialAvailable() const;
    // The callback also runs when pacing, the removal flag or a lack of loaded ads prevents a
    // show, so a caller can continue the game from it. It runs at least a frame later, not inside
    // this call.
    void ShowInterstitial(const std::string& location, std::function<void()> callback);
    void ShowAdsInterstitial(const std::string& location, std::function<void()> callback);
    void UpdateLastRefocusTime();
    void UpdateLastAfterLoadShow();
    Co CompleteMethodInterstitial();
    Co ShowInterstitialAfterLoad();
    Co WaitInitAds();
    void Interstitial_OnAdOpening();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void OnVireoAdsReady(const std::string& placementId);
    void OnVireoAdsDidError(const std::string& message);
    void OnVireoAdsDidStart(const std::string& placementId);
    void OnVireoAdsDidFinish(const std::string& placementId, ShowResult showResult);
    void OnApplicationFocus(bool focus);
    void OnChangeScene(const std::string& oldScene, const std::string& newScene);

    // Click counters, read from and written to the preference store on every access.
    int countClickBanner() const;
    void countClickBanner(int value);
    int countClickInterstitial() const;
    void countClickInterstitial(int value);
    int countClickVideo() const;
    void countClickVideo(int value);

    // Banner.
    void ShowBanner();
    void HideBanner();
    bool CanRequestBanner() const;
    void RequestBanner();
    void LoadVireoBanner();
    // Takes the same path as the Vireo banner, including its settings switches.
    void LoadFacebookBanner() { LoadVireoBanner(); }
    Co WaitInitSDK();
    void BannerLoadSucces();
    void BannerLoadFailed();
    void BannerView_OnAdOpening();
    void BannerView_OnAdLeavingApplication();
    void BannerView_OnAdClosed();
    void HandleBannerClick();

    // Rewarded videos.
    bool IsRewardVideoAvailable() const;
    bool IsRewardVideoAdmobAvailable() const;
    void ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback);
    bool CanRequestVideo() const;
    void RequestRewardBasedVideo();
    void ShowRewardedVideoVireo();
    Co CompleteMethodRewardedVideo(bool val);
    void RewardBasedVideo_OnAdLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void RewardBasedVideo_OnAdLeavingApplication();
    void RewardBasedVideo_OnAdOpening();

    // Store pages, sharing and the cross-promotion's turn on refocus.
    std::string packageId;  // this game's own, a build setting
    std::string storeHost = "play.google.com";
    Event<const std::string&> onShared;  // raised with the text after a share was handed over
    void RateApp();
    void MoreGame();
    void ShareApp();
    Co WaitTurnOnMoreGame(std::string location);
    void ShowMoregame() {}

    // Analytics: the name goes to the analytics service and then to the engine's own analytics.
    void LogEvent(const std::string& name);
    // Analytics service only, with one string parameter.
    void LogEvent(const std::string& name, const std::string& param, const std::string& value);
    void OnAdShowLogEvent(const std::string& Location, const std::string& AdsType,
                          const std::string& AdNetworkName);
    void OnAdClickLogEvent(const std::string& AdsType, const std::string& AdNetworkName, int numClick);
    void OnLevelCompleteLogEvent(const std::string& levelName, double playDuration);
    void OnLevelStartLogEvent(const std::string& levelName);
    void OnUseItemLog(const std::string& ItemName);
    void OnInAppPurchaseCompleteLogEvent(const std::string& Name, const std::string& Id, double price,
                                         const std::string& Currency);

  private:
    void StartConnectionWait();
    void SubscribeRewardedVideo();
    void UnsubscribeRewardedVideo();
    void UnsubscribeAll();
    bool IsNetworkAvailableFull(AdNetworkType type) const;
    bool IsNetworkAvailableVideo(AdNetworkType type) const;
    void ShowFull(AdNetworkType type, const std::string& location);
    void ShowVideo(AdNetworkType type, const std::string& location);
    void HoldGameUnderAds();
    // One full-screen ad at a time: a request that comes while one is up runs once the screen is free.
    Co ShowInterstitialWhenFree(std::string location, std::function<void()> callback);
    Co ShowRewardedVideoWhenFree(std::string location, std::function<void(bool)> callback);

    Event<bool>::Id focusSubscription_ = 0;
    Event<const std::string&, const std::string&>::Id sceneSubscription_ = 0;
    Event<bool, bool, int>::Id remoteSettingsSubscription_ = 0;
    std::shared_ptr<PrimaryRewardedVideo> subscribedVideo_;
    std::vector<int> videoSubscriptions_;
    bool sceneSubscribed_ = false;
    int adPauseGrace_ = 0;  // frames the game stays held after the ad screen frees
};

}  // namespace zx
