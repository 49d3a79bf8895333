#include "app/recording/SettingsInForce.h"

#include <string>

#include "app/AdsScene.h"
#include "app/DeviceSetup.h"
#include "app/PromoScene.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceSettings.h"

namespace zx {
namespace {

nlohmann::json& SectionToFill(nlohmann::json& settings, const std::string& name) {
    nlohmann::json& section = settings[name];
    // The game reads a section that is not an object as an empty one.
    if (!section.is_object()) {
        section = nlohmann::json::object();
    }
    return section;
}

// What the device reports now, in the words the settings use.
std::string ConnectivityNow() {
    switch (Device::Get().InternetReachability()) {
        case NetworkReachability::NotReachable:
            return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "lan";
    }
    return "lan";
}

}  // namespace

nlohmann::json SettingsInForce(const RunOptions& options) {
    nlohmann::json settings = DeviceSettings::Load();
    nlohmann::json& ads = SectionToFill(settings, "ads");
    if (!ads.contains("player")) {
        ads["player"] = DefaultAdPlayer(options);
    }
    nlohmann::json& promo = SectionToFill(settings, "promo");
    if (!promo.contains("videoPlayer")) {
        promo["videoPlayer"] = DefaultVideoPlayer(options);
    }
    // A machine's own connectivity can change before the replay: the replay keeps what the session saw.
    nlohmann::json& device = SectionToFill(settings, "device");
    auto given = device.find("connectivity");
    bool automatic = given == device.end() || !given->is_string() ? DefaultConnectivity(options) == "auto"
                                                                  : given->get<std::string>() == "auto";
    if (automatic) {
        device["connectivity"] = ConnectivityNow();
    }
    return settings;
}

}  // namespace zx
