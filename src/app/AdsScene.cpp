/*
 * Turns the settings file into live services and scene objects. InstallAdServices fills the global
 * service slots, SetUpAds hands the test scene's builder and the state function to their
 * registries, and EndAdServices empties the slots again. In between, a scene builder calls
 * BuildAdsParts, which makes the API object and copies its switches and record from the settings.
 * AdsState goes the other way: it gathers what API::Ins, both networks and the test scene's marks
 * report into one JSON snapshot.
 */
#include "app/AdsScene.h"

#include "app/DeviceSetup.h"
#include "app/automation/StateDump.h"
#include "core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/ads/AdServices.h"
#include "platform/device/DeviceSettings.h"
#include "platform/net/HttpRemoteConfig.h"
#include "platform/net/HttpRemoteSettings.h"
#include "platform/net/WebClient.h"
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"
#include "services/ads/API.h"
#include "services/ads/TestAds.h"

namespace zx {
namespace {

using DeviceSettings::GetBool;
using DeviceSettings::GetNumber;
using DeviceSettings::GetText;
using DeviceSettings::Section;

// The section's fetch timeout, brought into the range a transfer gets (logged when it had to move).
double Timeout(const nlohmann::json& section, const std::string& name) {
    // A missing member gives kDefaultTimeout. A value out of range is no error: it is logged under
    // the section's name and the clamped one is used.
    double asked = GetNumber(section, "timeout", WebClient::kDefaultTimeout);
    double timeout = WebClient::ClampTimeout(asked);
    if (timeout != asked) {
        Log::Info("settings: " + name + ".timeout " + std::to_string(asked) + " is outside " +
                  std::to_string(WebClient::kMinTimeout) + " to " + std::to_string(WebClient::kMaxTimeout) +
                  " seconds; " + std::to_string(timeout) + " used");
    }
    return timeout;
}

std::unique_ptr<RemoteConfig> MakeRemoteConfig(const nlohmann::json& settings) {
    const nlohmann::json& section = Section(settings, "remoteConfig");
    return std::make_unique<HttpRemoteConfig>(GetText(section, "url", ""), Timeout(section, "remoteConfig"));
}

std::unique_ptr<RemoteSettings> MakeRemoteSettings(const nlohmann::json& settings) {
    const nlohmann::json& section = Section(settings, "remoteSettings");
    return std::make_unique<HttpRemoteSettings>(GetText(section, "url", ""),
                                                Timeout(section, "remoteSettings"));
}

// The four buttons built below stand 200 units apart and are 150 high, which leaves 50 between
// neighbours. The label is a child object, so it moves and hides with its button.
Button* NewButton(const std::string& name, GameObject* parent, const std::string& label, float y) {
    GameObject* object = NewObject(name, parent);
    auto* image = object->AddComponent<Image>();
    image->sprite = "button_green";
    image->size = {640, 150};
    object->transform.localPosition = {0, y, 0};
    auto* text = NewObject("Label", object)->AddComponent<Text>();
    text->text = label;
    text->size = {600, 120};
    return object->AddComponent<Button>();
}

// Starts hidden, since a mark stands for an answer that has not come yet. AdsState looks the marks
// up by object name, so a mark renamed only here would read as false there.
GameObject* NewMark(const std::string& name, GameObject* parent, const std::string& label, float y) {
    GameObject* object = NewObject(name, parent);
    auto* text = object->AddComponent<Text>();
    text->text = label;
    text->size = {900, 100};
    object->transform.localPosition = {0, y, 0};
    object->SetActive(false);
    return object;
}

void BuildTestAdsScene() {
    // The API object comes first, so it is there before the TestAds component is added.
    BuildAdsParts();
    GameObject* canvas = NewObject("TestAdsCanvas");
    canvas->AddComponent<Canvas>();
    auto* background = NewObject("Background", canvas)->AddComponent<Image>();
    background->size = {kCanvasWidth, kCanvasHeight};
    background->color = {0.18f, 0.2f, 0.26f, 1};
    // The background fills the whole canvas, so it is kept out of hit testing and leaves the
    // presses to the buttons.
    background->raycastTarget = false;
    auto* test = NewObject("TestAds", canvas)->AddComponent<TestAds>();
    test->btnShowBanner = NewButton("BtnShowBanner", canvas, "Show banner", 450);
    test->btnHideBanner = NewButton("BtnHideBanner", canvas, "Hide banner", 250);
    test->btnShowFull = NewButton("BtnShowFull", canvas, "Show interstitial", 50);
    test->btnShowVideo = NewButton("BtnShowVideo", canvas, "Show rewarded video", -150);
    // Order matters: index 0 is the mark for an earned reward, index 1 the mark for none.
    test->completeVideo = {NewMark("CompleteVideoTrue", canvas, "Video: reward earned", -400),
                           NewMark("CompleteVideoFalse", canvas, "Video: no reward", -500)};
    test->completeFull = NewMark("CompleteFull", canvas, "Interstitial answered", -600);
}

}  // namespace

APIInfo BuildRecord(const nlohmann::json& adsSettings) {
    APIInfo info;
    info.IsUseAdmob = true;
    info.ID_APP = "sim-primary-app";
    info.ID_BANNER = "sim-primary-banner";
    info.ID_FULL = "sim-primary-interstitial";
    info.ID_REWARD = "sim-primary-rewarded";
    info.IsUseVireoAds = true;
    info.VIREO_ID = "sim-secondary-game";
    info.IsUseWaterFall = true;
    info.AdNetworkCalls = {AdNetworkType::ADMOB, AdNetworkType::VIREO};
    info.AdNetworkCallNumsFull = {{AdNetworkType::ADMOB, 1}, {AdNetworkType::VIREO, 1}};
    info.AdNetworkCallNumsVideo = {{AdNetworkType::ADMOB, 1}, {AdNetworkType::VIREO, 1}};
    info.MoreGameId = GetText(adsSettings, "moreGameId", "");
    // On a JSON value that is not an object, find gives end() too, so an ads section of the wrong
    // kind also ends with the build's record.
    auto record = adsSettings.find("record");
    if (record == adsSettings.end()) {
        return info;
    }
    // FromText reads text, so the member is dumped first; info goes along as the base that the
    // members are laid over.
    auto laid = APIInfo::FromText(record->dump(), info);
    if (!laid) {
        Log::Info("settings: ads.record is not an object; the build's record is used");
        return info;
    }
    return *laid;
}

std::string DefaultAdPlayer(const RunOptions& options) {
    return options.headless ? "watch" : "wait";
}

void InstallAdServices(const RunOptions& options) {
    nlohmann::json settings = DeviceSettings::Load();
    const nlohmann::json& ads = Section(settings, "ads");
    SimulatedAdSettings defaults;
    // The player is settled in three steps: a network's own section wins, then ads.player, then
    // the run's default. A headless run with ads.player "wait" and no player under "primary" gives
    // the primary network "wait", not "watch".
    defaults.player = GetText(ads, "player", DefaultAdPlayer(options));
    // The empty object has no members to apply, so the result rests on the defaults alone. It is
    // then the base for both networks.
    defaults = SimulatedAdSettings::Read(nlohmann::json::object(), defaults);
    Device::Install(MakeDevice(settings, options));
    RemoteConfig::Install(MakeRemoteConfig(settings));
    RemoteSettings::Install(MakeRemoteSettings(settings));
    // The networks go in last, when the device and both remote services are already in their
    // slots.
    AdServices::Install(std::make_unique<SimulatedPrimaryAdNetwork>(
                            SimulatedAdSettings::Read(Section(ads, "primary"), defaults)),
                        std::make_unique<SimulatedSecondaryAdNetwork>(
                            SimulatedAdSettings::Read(Section(ads, "secondary"), defaults)));
}

void EndAdServices() {
    // Undoes InstallAdServices backwards, so each service is dropped while those installed before
    // it are still there. A service added to one function needs its mirrored place in the other.
    AdServices::Install(nullptr, nullptr);
    RemoteSettings::Install(nullptr);
    RemoteConfig::Install(nullptr);
    Device::Install(nullptr);
}

void SetUpAds(SceneManager& scenes) {
    scenes.Register(kTestAdsScene, BuildTestAdsScene);
    StateDump::Register("ads", AdsState);
}

void BuildAdsParts() {
    nlohmann::json settings = DeviceSettings::Load();
    const nlohmann::json& ads = Section(settings, "ads");
    GameObject* object = NewObject("API");
    auto* api = object->AddComponent<API>();
    api->homeScene = GetText(ads, "homeScene", "home");
    api->isStartBanner = GetBool(ads, "isStartBanner", true);
    api->isAutoLoadInterstitial = GetBool(ads, "isAutoLoadInterstitial", true);
    api->isUsingVireoRemoteConfig = GetBool(ads, "isUsingVireoRemoteConfig", false);
    api->isUsingFirebaseRemoteConfig = GetBool(ads, "isUsingFirebaseRemoteConfig", false);
    api->enableLog = GetBool(ads, "enableLog", true);
    // storeHost is a bare host name: the scheme and the path are added here. Both platforms share
    // this page, and below they share one record.
    std::string storePage = "https://" + GetText(ads, "storeHost", "play.google.com") +
                            "/store/apps/dev?id=" + GetText(ads, "developerId", "");
    api->URL_MORE_ANDROID = storePage;
    api->URL_MORE_IOS = storePage;
    api->apiAndroidInfo = BuildRecord(ads);
    api->apiIOSInfo = api->apiAndroidInfo;
}

// The set of members varies: the click counts and IsAdsLeaveApp need an API object, "text" needs a
// full-screen ad, and "testScreen" needs a TestAds object. Whoever reads the state has to allow
// for their absence.
nlohmann::json AdsState() {
    nlohmann::json state = nlohmann::json::object();
    API* api = API::Ins;
    state["inited"] = api && api->IsAdsInited;
    // Parsed back from text so that the record sits in the state as nested JSON and not as one
    // quoted string. It is null without an API object or a current record.
    state["record"] =
        api && api->apiInfoCurrent ? nlohmann::json::parse(api->apiInfoCurrent->ToText()) : nlohmann::json();
    AdScreenState primary = AdServices::Primary().OnScreen();
    AdScreenState secondary = AdServices::Secondary().OnScreen();
    // The primary network wins when both report a full-screen ad.
    if (!primary.fullScreen.empty()) {
        state["showing"] = primary.fullScreen;
        state["network"] = "Admob";
        state["text"] = primary.text;
    } else if (!secondary.fullScreen.empty()) {
        state["showing"] = secondary.fullScreen;
        state["network"] = "Vireo";
        state["text"] = secondary.text;
    } else {
        state["showing"] = nullptr;
        state["network"] = nullptr;
    }
    // Counts both networks, so a 2 reveals an overlap that "showing" cannot, as it names the
    // primary's ad alone.
    state["fullScreens"] = int(!primary.fullScreen.empty()) + int(!secondary.fullScreen.empty());
    state["banner"] = primary.banner || secondary.banner;
    state["bannerNetwork"] = primary.banner     ? nlohmann::json("Admob")
                             : secondary.banner ? nlohmann::json("Vireo")
                                                : nlohmann::json();
    if (api) {
        state["countClickBanner"] = api->countClickBanner();
        state["countClickInterstitial"] = api->countClickInterstitial();
        state["countClickVideo"] = api->countClickVideo();
        state["IsAdsLeaveApp"] = api->IsAdsLeaveApp;
    }
    if (Engine::Get().FindAnywhere("TestAds")) {
        // A mark that cannot be found counts as not shown.
        auto shown = [](const char* name) {
            GameObject* mark = Engine::Get().FindAnywhere(name);
            return mark && mark->activeSelf();
        };
        state["testScreen"] = {{"completeVideoTrue", shown("CompleteVideoTrue")},
                               {"completeVideoFalse", shown("CompleteVideoFalse")},
                               {"completeFull", shown("CompleteFull")}};
    }
    return state;
}

}  // namespace zx
