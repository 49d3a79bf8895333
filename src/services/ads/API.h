// The facade every ad, analytics and remote-settings call goes through; one live instance survives scene
// changes.
#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace zx {

class API : public Behaviour {
  public:
    static API* Ins;

    void Awake() override;
    void OnDestroy() override;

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
};

}  // namespace zx
