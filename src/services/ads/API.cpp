/*
 * Chooses the ad record for the one lasting API object, starts the ads with it and sends analytics
 * events. Start takes the record from remote settings, from Firebase or from the stored
 * preferences, depending on two switches. The last two ways then wait for a connection before
 * InitAds; the first calls it as soon as its settings arrive. While ads run, Update holds the game
 * under full-screen ones.
 */
#include "services/ads/API.h"

#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "platform/ads/AdServices.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/net/RemoteSettings.h"
#include "services/ads/OutsideText.h"

namespace zx {

API* API::Ins = nullptr;

namespace {

constexpr const char* kStoredRecordKey = "APIInfo";
// Marks "nothing stored": it is the default given when the record is read, and the result is
// compared with it.
constexpr const char* kAbsent = "O";

// The analytics service's own names for its standard level-start event and level-name parameter.
constexpr const char* kLevelStartEvent = "level_start";
constexpr const char* kLevelNameParam = "level_name";

}  // namespace

void API::Awake() {
    // A later copy destroys its own object and leaves Ins alone. Start, Update and OnDestroy
    // compare Ins with this, so such a copy neither subscribes nor clears the survivor's state.
    if (Ins && Ins != this) {
        Engine::Get().Destroy(gameObject);
    } else {
        Ins = this;
        Engine::Get().DontDestroyOnLoad(gameObject);
        focusSubscription_ = Application::focusChanged.Subscribe(BindWeak(this, &API::OnApplicationFocus));
    }
    Log::SetEnabled(enableLog);
}

void API::Start() {
    if (Ins != this) {
        return;
    }
    // Nothing more happens on this path until the settings report an update; ApplyRemoteAdSettings
    // then picks the record and starts the ads.
    if (isUsingVireoRemoteConfig) {
        remoteSettingsSubscription_ =
            RemoteSettings::Get().updateCompleted.Subscribe(BindWeak(this, &API::ApplyRemoteAdSettings));
    } else if (isUsingFirebaseRemoteConfig) {
        InitFirebase();
        StartCoroutine(DelayInitAPI());
    } else {
        std::string stored = Prefs::GetString(kStoredRecordKey, kAbsent);
        std::optional<APIInfo> record;
        if (stored != kAbsent) {
            record = APIInfo::FromText(stored);
            if (!record) {
                Log::Info("APIInfo: the stored record does not parse; the build's record is used");
            }
        }
        // A stored record that parses wins over the one in the build, so changing apiAndroidInfo
        // has no effect here where an older record is already stored.
        if (record) {
            apiInfoCurrent = record;
        } else {
            apiInfoCurrent = apiAndroidInfo;
            Prefs::SetString(kStoredRecordKey, apiAndroidInfo.ToText());
        }
        StartConnectionWait();
    }
    sceneSubscription_ =
        Engine::Get().Scenes().activeSceneChanged.Subscribe(BindWeak(this, &API::OnChangeScene));
    sceneSubscribed_ = true;
}

void API::Update() {
    if (Ins == this) {
        HoldGameUnderAds();
    }
}

// On a phone a full-screen ad covers the app and the game stops; here the game's clock and sound hold
// while one is up, and one frame longer, so the answer it sends finds the level as the player left it.
void API::HoldGameUnderAds() {
    bool held = AdServices::FullScreenShown();
    if (held) {
        // Each frame with an ad up resets the count to 1. The first frame without one uses it up
        // and still holds; the second lets the game run.
        adPauseGrace_ = 1;
    } else if (adPauseGrace_ > 0) {
        --adPauseGrace_;
        held = true;
    }
    Engine::Get().SetPaused(held);
}

void API::OnDestroy() {
    if (Ins != this) {
        return;
    }
    // Lets the game go on if this object is destroyed while an ad holds it.
    Engine::Get().SetPaused(false);
    UnsubscribeAll();
    Ins = nullptr;
}

void API::UnsubscribeAll() {
    Application::focusChanged.Unsubscribe(focusSubscription_);
    if (remoteSettingsSubscription_) {
        RemoteSettings::Get().updateCompleted.Unsubscribe(remoteSettingsSubscription_);
    }
    // The flag is set at the end of Start, so an object destroyed before that has no scene
    // subscription to drop.
    if (sceneSubscribed_ && Engine::Exists()) {
        Engine::Get().Scenes().activeSceneChanged.Unsubscribe(sceneSubscription_);
    }
    UnsubscribeRewardedVideo();
}

void API::InitFirebase() {
    // The callback may come after this object is gone, so it holds a Ref and checks it instead of
    // using `this`.
    Ref<API> self(this);
    RemoteConfig::Get().CheckAndFixDependencies([self](DependencyStatus status) {
        if (!self) {
            return;
        }
        if (status == DependencyStatus::Available) {
            self->OnFirebaseInitCompleted();
            self->IsFirebaseInitSuccess = true;
        }
        self->IsFirebaseInitCompleted = true;
    });
}

void API::OnFirebaseInitCompleted() {
    Log::Info("FirebaseInitComplete");
    // Defaults go in before the fetch, so that a failed fetch still leaves InitAPI a text to read
    // under KeyAndroid: the stored record, or the build's on a first run.
    InitDefault();
    FetchData();
}

void API::InitDefault() {
    std::string text = Prefs::GetString(kStoredRecordKey, kAbsent);
    if (text == kAbsent) {
        text = apiAndroidInfo.ToText();
        Prefs::SetString(kStoredRecordKey, text);
    }
    Log::Info("DefaultsAPIData " + text);
    RemoteConfig::Get().SetDefaults({{KeyAndroid, text}});
}

void API::FetchData() {
    RemoteConfig::Get().Fetch(0, BindWeak(this, &API::FetchComplete));
}

void API::FetchComplete(FetchStatus) {
    Log::Info("Firebase Fetch Complete");
    if (RemoteConfig::Get().LastFetchStatus() == FetchStatus::Success) {
        RemoteConfig::Get().Activate();
    }
    // Set after a failed fetch as well, because DelayInitAPI waits on this flag and must then go
    // on with the defaults.
    IsFirebaseFetchCompleted = true;
}

Co API::DelayInitAPI() {
    co_await WaitUntil([this] { return IsFirebaseFetchCompleted; });
    Log::Info("RunInitAPI");
    InitAPI();
}

void API::InitAPI() {
    std::string value = OutsideText::CleanText(RemoteConfig::Get().GetString(KeyAndroid));
    Log::Info("FirebaseRemote - key " + KeyAndroid + "\n" + value);
    std::optional<APIInfo> record;
    if (!value.empty()) {
        record = APIInfo::FromText(value);
        // Only a text that reads as a record is kept, so a damaged remote value cannot replace a good one.
        if (record) {
            Prefs::SetString(kStoredRecordKey, value);
            apiInfoCurrent = record;
        } else {
            Log::Info("APIInfo: the remote record does not parse");
        }
    }
    // Reached without a readable remote record: a record already in use stays, and the build's
    // fills in only when there is none.
    if (!record && !apiInfoCurrent) {
        apiInfoCurrent = apiAndroidInfo;
    }
    // Says that the record is chosen, not that ads are running; InitAds still waits for the
    // connection.
    IsAPIInited = true;
    Log::Info("RunHere" + Device::ReachabilityName(Device::Get().InternetReachability()));
    StartConnectionWait();
}

void API::StartConnectionWait() {
    StartCoroutine(WaitInternet());
}

Co API::WaitInternet() {
    Log::Info("Start Wait Internet");
    // The record must be in apiInfoCurrent before this wait begins, as InitAds follows as soon as
    // the network can be reached.
    co_await WaitUntil(
        [] { return Device::Get().InternetReachability() != NetworkReachability::NotReachable; });
    InitAds();
}

// An empty value keeps the record in use, while one that does not parse replaces it with the
// build's. The result is not stored in the preferences, and each update calls InitAds again.
void API::ApplyRemoteAdSettings(bool, bool, int) {
    std::string value = RemoteSettings::Get().GetString(KeyAndroid, "");
    if (value.empty()) {
        if (!apiInfoCurrent) {
            apiInfoCurrent = apiAndroidInfo;
        }
    } else {
        auto record = APIInfo::FromText(value);
        apiInfoCurrent = record ? *record : apiAndroidInfo;
    }
    InitAds();
}

// A square screen counts as landscape.
bool API::IsPortrail() {
    return Screen::width < Screen::height;
}

// Sends the name through both analytics calls; the overload with a parameter uses only LogEvent.
void API::LogEvent(const std::string& name) {
    Analytics::LogEvent(name);
    Analytics::CustomEvent(name);
}

void API::LogEvent(const std::string& name, const std::string& param, const std::string& value) {
    Analytics::LogEvent(name, {{param, value}});
}

void API::OnAdShowLogEvent(const std::string& Location, const std::string& AdsType,
                           const std::string& AdNetworkName) {
    LogEvent("Show " + AdNetworkName + " " + AdsType + " Ads At" + Location);
}

// The click count is part of the event's name, so the third click is logged under another name
// than the second.
void API::OnAdClickLogEvent(const std::string& AdsType, const std::string& AdNetworkName, int numClick) {
    LogEvent("Click " + AdNetworkName + " " + AdsType + " Ads, Click Time " + std::to_string(numClick));
}

// The level goes into the event's name here, while OnLevelStartLogEvent sends it as a parameter.
// The second argument is not logged.
void API::OnLevelCompleteLogEvent(const std::string& levelName, double) {
    LogEvent("Level " + levelName + " Complete");
}

void API::OnLevelStartLogEvent(const std::string& levelName) {
    Analytics::LogEvent(kLevelStartEvent, {{kLevelNameParam, levelName}});
}

void API::OnUseItemLog(const std::string& ItemName) {
    LogEvent("Use Item", "Item Name", ItemName);
}

// Only Id reaches the event; the other arguments are ignored.
void API::OnInAppPurchaseCompleteLogEvent(const std::string&, const std::string& Id, double,
                                          const std::string&) {
    LogEvent("IAP Pack " + Id + " Purchase Complete");
}

}  // namespace zx
