#include "services/ads/API.h"

#include "platform/Analytics.h"
#include "platform/Engine.h"

namespace zx {

API* API::Ins = nullptr;

namespace {
// The analytics service's own names for its standard level-start event and level-name parameter.
constexpr const char* kLevelStartEvent = "level_start";
constexpr const char* kLevelNameParam = "level_name";
}  // namespace

void API::Awake() {
    if (Ins && Ins != this) {
        Engine::Get().Destroy(gameObject);
        return;
    }
    Ins = this;
    Engine::Get().DontDestroyOnLoad(gameObject);
}

void API::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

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

void API::OnAdClickLogEvent(const std::string& AdsType, const std::string& AdNetworkName, int numClick) {
    LogEvent("Click " + AdNetworkName + " " + AdsType + " Ads, Click Time " + std::to_string(numClick));
}

void API::OnLevelCompleteLogEvent(const std::string& levelName, double) {
    LogEvent("Level " + levelName + " Complete");
}

void API::OnLevelStartLogEvent(const std::string& levelName) {
    Analytics::LogEvent(kLevelStartEvent, {{kLevelNameParam, levelName}});
}

void API::OnUseItemLog(const std::string& ItemName) {
    LogEvent("Use Item", "Item Name", ItemName);
}

void API::OnInAppPurchaseCompleteLogEvent(const std::string&, const std::string& Id, double,
                                          const std::string&) {
    LogEvent("IAP Pack " + Id + " Purchase Complete");
}

}  // namespace zx
