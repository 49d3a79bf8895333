#include "app/DeviceSetup.h"

#include "core/Log.h"
#include "platform/device/DeviceDesktop.h"
#include "platform/device/DeviceSettings.h"
#include "services/promo/PromoSheet.h"
#include "testing/DeviceRecorder.h"

namespace zx {

std::unique_ptr<Device> MakeDevice(const nlohmann::json& settings, const RunOptions& options) {
    using DeviceSettings::Section;
    auto device = std::make_unique<DeviceDesktop>(DeviceSettings::GetText(
        Section(settings, "device"), "connectivity", options.headless ? "lan" : "auto"));
    nlohmann::json store = Section(settings, "store");
    auto installed = store.find("installed");
    if (installed != store.end() && installed->is_array()) {
        for (const auto& id : *installed) {
            if (id.is_string() && PromoSheet::IsValidPackageId(id.get<std::string>())) {
                device->installedApps.insert(id.get<std::string>());
            } else {
                Log::Info("settings: store.installed holds an entry that is not a package id; skipped");
            }
        }
    } else if (installed != store.end()) {
        Log::Info("settings: store.installed is not a list; no game counts as installed");
    }
    if (options.headless) {
        return std::make_unique<DeviceRecorder>(std::move(device));
    }
    return device;
}

}  // namespace zx
